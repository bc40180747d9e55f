#pragma once

// The module interface: how the engine, the panels, the preset code and the
// Tweak dialogs reach a chain module of either precision. Operations that carry
// samples of the engine's own type live in qelcModuleCore<T, P>.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class II_miscTweakPages;
class II_miscFilterEditor;
class II_miscTubeEditor;
class II_miscTonestackEditor;

class II_miscCoreAccess {
 public:
  virtual ~II_miscCoreAccess() = default;

  // Registry type name, e.g. "fx_noisegate"; equals the module-core record's name.
  virtual const char* getTypeName() = 0;
  // The module's own category id (0 Preamps ... 6 Tools); the chooser uses the registry's.
  virtual int32_t getCategory() = 0;
  // 0 ordinary, 1 branch A starts here, 2 branch B starts here, 3 joins the branches.
  virtual int32_t getChainRole() = 0;
  // Prepared and enabled: the chain walk processes only active modules.
  virtual bool isActive() = 0;
  // Stores the enable switch without lock or ramp (the ramped form is setBool(qelParamCode::kModuleOn, ...)).
  virtual void setEnabled(bool enabled) = 0;

  // Typed parameter access by stock code, each under the engine lock; 1 handled, 0 not.
  virtual int32_t setText(int32_t code, const std::string& text) = 0;
  virtual int32_t setBool(int32_t code, bool value) = 0;
  virtual int32_t setInt(int32_t code, int32_t value) = 0;
  virtual int32_t setFloat(int32_t code, float value) = 0;
  virtual int32_t getSamples(int32_t code, float* dst, int32_t count) = 0;
  virtual int32_t getText(int32_t code, std::string* out) = 0;
  virtual int32_t getBool(int32_t code, bool* out) = 0;
  virtual int32_t getInt(int32_t code, int32_t* out) = 0;
  virtual int32_t getFloat(int32_t code, float* out) = 0;

  // Module preset records (versions 10 and 11). No lock: callers hold the engine
  // lock or mute processing.
  virtual int32_t getPresetSize(int32_t version) = 0;
  // Empty for an unknown version.
  virtual std::vector<uint8_t> getPreset(int32_t version) = 0;
  virtual int32_t resetPreset() = 0;
  virtual int32_t setPreset(const uint8_t* data, int32_t size, int32_t version) = 0;

  // Life cycle in the chain.
  virtual void prepare() = 0;
  virtual void unprepare() = 0;
  virtual bool isPrepared() = 0;
  // The panel calls it while it is being destroyed.
  virtual void detachGUI() = 0;
  virtual int32_t getChannels() = 0;
  virtual void setChannels(int32_t channels) = 0;

  // Tweak dialog hooks; modules without Tweak pages keep the empty bodies.
  // addTweakPages returns 1 when it added pages.
  virtual int32_t addTweakPages(II_miscTweakPages* pages) = 0;
  // Binders the panels call before they show an editor; an unknown index does nothing.
  virtual void setupTonestackTweak(II_miscTonestackEditor* editor, int32_t index) = 0;
  virtual void setupTubeTweak(II_miscTubeEditor* editor, int32_t index) = 0;
  virtual void setupFilterTweak(II_miscFilterEditor* editor, int32_t filterIndex) = 0;

  // Engine services as the module forwards them.
  virtual float getSampleRate() = 0;
  virtual void beginSkipProcessing() = 0;
  virtual void endSkipProcessing() = 0;
  virtual void lockEngine() = 0;
  virtual void unlockEngine() = 0;

  // Offline processing on caller buffers (measurement dialogs); the caller holds
  // the lock and the skip bracket. channelCount is 1 or 2.
  virtual void processFloat(float** channels, int32_t frames, int32_t channelCount) = 0;
  virtual void processDouble(double** channels, int32_t frames, int32_t channelCount) = 0;
  // A private module of the same type and settings, prepared at the same rate, that
  // shares no state with this one: measurements run on it, so nothing the live stream
  // left in this module reaches them and they leave this module as it was. Null when
  // the type cannot be copied (the measurement then runs on this module). The caller
  // holds the lock and the skip bracket.
  virtual std::unique_ptr<II_miscCoreAccess> createMeasurementCopy() { return nullptr; }

  // Default cabinet: an amplifier model names the impulse of its cabinet, the
  // cabinet convolver loads one.
  virtual std::string getDefaultCabinet() = 0;
  virtual bool canLoadCabinet() = 0;
  virtual void loadDefaultCabinet(const std::string& impulse) = 0;

  // Asks the panel, if any, to show the module's parameters again later.
  virtual void refreshGUI() = 0;

  // The debug switch and the Tweak adjust value that the panel's debug buttons set
  // (GUI thread) and the module may read while it processes.
  virtual void setDebugFlag(bool on) = 0;
  virtual bool getDebugFlag() = 0;
  virtual void setTweakAdjust(float value) = 0;
  virtual float getTweakAdjust() = 0;
};
