#pragma once

#include "app/midi/qelMidiInput.h"

#include <functional>
#include <memory>
#include <string>

class qelPref;
class II_miscNativeAccess;

// The MIDI side of the main window: finds the input devices, opens the chosen
// one and hands every waiting event to the engine. The window's timer calls
// drain() every 20 ms on the GUI thread.
class qelMidiHost {
 public:
  static constexpr int32_t kQueueEvents = 100;
  // At most this many events per tick, so a flooding device cannot hold the GUI thread.
  static constexpr int32_t kMaxEventsPerDrain = kQueueEvents;

  struct Hooks {
    std::function<void(const std::string&)> addLine;
    std::function<void(const std::string&)> replaceLastLine;
  };

  qelMidiHost(std::unique_ptr<qelMidiInput> input, qelPref& preferences, II_miscNativeAccess& target);
  void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

  bool prepareMidiSubSystem();
  bool startMidi();
  bool stopMidi();
  bool unprepareMidiSubSystem();
  // Delivers the waiting events in order; returns how many.
  int32_t drain();

  bool isOpen() const { return m_pInput->isOpen(); }
  qelMidiInput& input() { return *m_pInput; }
  int32_t m_iDevice = -1;

 private:
  std::unique_ptr<qelMidiInput> m_pInput;
  qelPref& m_pref;
  II_miscNativeAccess& m_target;
  Hooks m_hooks;
  bool m_bPrepared = false;
};
