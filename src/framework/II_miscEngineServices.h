#pragma once

// What a module needs of the engine that owns it. The engine implements this;
// the module core never sees the engine's own class, so the framework stays
// below the engine.

#include <cstdint>
#include <string>

class II_miscEngineServices {
 public:
  virtual ~II_miscEngineServices() = default;

  // The engine lock: re-entrant for the thread that holds it; the audio thread
  // holds it for the whole chain walk of a block.
  virtual void lockEngine() = 0;
  virtual void unlockEngine() = 0;

  // Mute bracket: raises the mute counter (the engine outputs silence while it
  // is 1 or more) and arms the engine's restart ramps.
  virtual void doSkipProcessing(bool fastRestart, bool shortRestart) = 0;
  // Lowers the mute counter; every caller pairs it with doSkipProcessing.
  virtual void dontSkipProcessing() = 0;

  // The rate modules run at: the host rate, four times that in the double engine.
  virtual float getInternalSampleRate() = 0;

  // Message boxes never open under the engine lock (a modal box runs the event loop
  // while the audio thread waits). While a hold is active, posted messages wait; the
  // last release shows them, outside the lock. Holds nest and are taken before the lock.
  virtual void holdMessages() {}
  virtual void releaseMessages() {}
  // A message box (style as qelMessage) for the user, shown when the last hold lets
  // go. An engine without holds shows it at once.
  virtual void postMessage(int32_t style, const std::string& text);
};

// Holds the engine's messages for one scope; declare it before the lock guard, so
// the lock is released first.
class qelEngineMessageHold {
 public:
  explicit qelEngineMessageHold(II_miscEngineServices& engine) : m_engine(engine) { m_engine.holdMessages(); }
  ~qelEngineMessageHold() { m_engine.releaseMessages(); }
  qelEngineMessageHold(const qelEngineMessageHold&) = delete;
  qelEngineMessageHold& operator=(const qelEngineMessageHold&) = delete;

 private:
  II_miscEngineServices& m_engine;
};

// Holds the engine lock for one scope, through the engine or through one of its
// modules (anything with lockEngine and unlockEngine).
template <typename Engine>
class qelEngineLockGuard {
 public:
  explicit qelEngineLockGuard(Engine& engine) : m_engine(engine) { m_engine.lockEngine(); }
  ~qelEngineLockGuard() { m_engine.unlockEngine(); }
  qelEngineLockGuard(const qelEngineLockGuard&) = delete;
  qelEngineLockGuard& operator=(const qelEngineLockGuard&) = delete;

 private:
  Engine& m_engine;
};
