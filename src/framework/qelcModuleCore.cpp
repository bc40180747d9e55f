/*
 * Gives the processing modules of both precisions their common behaviour. Setters and getters take
 * the engine lock and pass the code on to an On... hook; the hook bodies here are neutral
 * defaults. A preset record is a small header with the enabled and mono words followed by the
 * module's own block, and loading one falls back to defaults when its size does not fit. prepare
 * must run before isActive() can be true; it resets the carries of the half-rate path and arms the
 * fade-in that applyStartRamps works off. Guard words are checked after the hooks that may write
 * module memory.
 */
#include "framework/qelcModuleCore.h"

#include "framework/II_miscModulePanel.h"
#include "framework/II_miscPanelFactory.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelModulePresetHeader.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Preset records are little-endian and written straight from the host's integers.
static_assert(std::endian::native == std::endian::little);

namespace {

enum class CoreScope { Prepare, Unprepare, GetGUI, DestroyGUI };

// P selects the precision, 0 for float and 1 for double as in the two instantiations at the end,
// so log lines tell the two apart.
template <int P>
const char* coreScopeName(CoreScope scope) {
  if constexpr (P == 0) {
    switch (scope) {
      case CoreScope::Prepare: return "qelcModuleCore<float, 0>::prepare";
      case CoreScope::Unprepare: return "qelcModuleCore<float, 0>::unprepare";
      case CoreScope::GetGUI: return "qelcModuleCore<float, 0>::getGUI";
      case CoreScope::DestroyGUI: return "qelcModuleCore<float, 0>::destroyGUI";
    }
  } else {
    switch (scope) {
      case CoreScope::Prepare: return "qelcModuleCore<double, 1>::prepare";
      case CoreScope::Unprepare: return "qelcModuleCore<double, 1>::unprepare";
      case CoreScope::GetGUI: return "qelcModuleCore<double, 1>::getGUI";
      case CoreScope::DestroyGUI: return "qelcModuleCore<double, 1>::destroyGUI";
    }
  }
  // Reached only by a value outside the enumeration, since each listed case returns above.
  return "";
}

// Returns 0 for an unknown version, which callers take as a refusal: getPresetSize gives 0,
// getPreset an empty record, and setPreset fails.
constexpr int32_t presetHeaderSize(int32_t version) {
  if (version == QEL_MODULE_PRESET_V10) return static_cast<int32_t>(sizeof(qelModulePresetHeader10));
  if (version == QEL_MODULE_PRESET_V11) return static_cast<int32_t>(sizeof(qelModulePresetHeader11));
  return 0;
}

}  // namespace

// Slot 0 serves downsampleChannel and slot 1 upsampleChannel, so the two directions never mix
// filter histories. Order 4 from the normal set gives two allpass sections per chain. create
// allocates, so it is done here and not while audio runs. The engine is kept by address and must
// outlive the module.
template <typename T, int P>
qelcModuleCore<T, P>::qelcModuleCore(II_miscEngineServices& engine) : m_pEngine(&engine) {
  m_halfband[0].create(4, false);
  m_halfband[1].create(4, false);
}

template <typename T, int P>
qelcModuleCore<T, P>::~qelcModuleCore() {
  m_processBlock[0].release();
  m_processBlock[1].release();
  m_halfband[1].release();
  m_halfband[0].release();
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getChainRole() {
  return QEL_CHAIN_ROLE_ORDINARY;
}

template <typename T, int P>
bool qelcModuleCore<T, P>::isActive() {
  return m_bPrepared && m_bEnabled;
}

template <typename T, int P>
void qelcModuleCore<T, P>::setEnabled(bool enabled) {
  m_bEnabled = enabled;
}

// The setters share one frame: message hold, engine lock, change mark, then the hook. Locals are
// destroyed in reverse order, so the lock is released before the message hold ends; keep the two
// declarations in this order.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::setText(int32_t code, const std::string& text) {
  qelEngineMessageHold held(*m_pEngine);
  qelEngineLockGuard lock(*m_pEngine);
  qelChainChanges::mark();
  return OnSetText(code, text);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::setBool(int32_t code, bool value) {
  qelEngineMessageHold held(*m_pEngine);
  qelEngineLockGuard lock(*m_pEngine);
  qelChainChanges::mark();
  // The enable switch is handled here and does not reach OnSetValue through this path.
  if (code != QEL_CODE_MODULE_ENABLE) return OnSetValue(code, 0.0f, 0, value);
  m_bEnabled = value;
  // An empty bracket: the mute count ends where it was, but the engine restarts
  // its ramps, so the switch fades in instead of clicking.
  m_pEngine->doSkipProcessing(true, false);
  m_pEngine->dontSkipProcessing();
  return 1;
}

// One hook serves bool, int and float. The kinds not being set arrive as zero or false, so the
// hook has to know from the code which argument counts.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::setInt(int32_t code, int32_t value) {
  qelEngineMessageHold held(*m_pEngine);
  qelEngineLockGuard lock(*m_pEngine);
  qelChainChanges::mark();
  return OnSetValue(code, 0.0f, value, false);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::setFloat(int32_t code, float value) {
  qelEngineMessageHold held(*m_pEngine);
  qelEngineLockGuard lock(*m_pEngine);
  qelChainChanges::mark();
  return OnSetValue(code, value, 0, false);
}

// The getters take the lock as well, so a value is not read halfway through a setter, but they
// neither hold messages nor mark the chain as changed.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::getSamples(int32_t code, float* dst, int32_t count) {
  qelEngineLockGuard lock(*m_pEngine);
  return OnGetSamples(code, dst, count);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getText(int32_t code, std::string* out) {
  qelEngineLockGuard lock(*m_pEngine);
  return OnGetText(code, out);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getBool(int32_t code, bool* out) {
  qelEngineLockGuard lock(*m_pEngine);
  // A null out is allowed; the call then only reports, by returning 1, that the code is known.
  if (code == QEL_CODE_MODULE_ENABLE) {
    if (out != nullptr) *out = m_bEnabled;
    return 1;
  }
  return getValueInto(code, nullptr, nullptr, out);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getInt(int32_t code, int32_t* out) {
  qelEngineLockGuard lock(*m_pEngine);
  return getValueInto(code, nullptr, out, nullptr);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getFloat(int32_t code, float* out) {
  qelEngineLockGuard lock(*m_pEngine);
  return getValueInto(code, out, nullptr, nullptr);
}

// Gives the hook three valid pointers, so it can write through them without null checks; whatever
// lands in a scratch variable is dropped. Nothing is converted between kinds: if the hook answers
// a code only through its float pointer, getInt on that code leaves the caller's integer as it
// was.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::getValueInto(int32_t code, float* f, int32_t* i, bool* b) {
  float scratchF = 0.0f;
  int32_t scratchI = 0;
  bool scratchB = false;
  return OnGetValue(code, f != nullptr ? f : &scratchF, i != nullptr ? i : &scratchI, b != nullptr ? b : &scratchB);
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getPresetSize(int32_t version) {
  const int32_t header = presetHeaderSize(version);
  return header == 0 ? 0 : getChunkSize() + header;
}

template <typename T, int P>
std::vector<uint8_t> qelcModuleCore<T, P>::getPreset(int32_t version) {
  const int32_t header = presetHeaderSize(version);
  if (header == 0) return {};
  // Zero filled at full length, so a module block shorter than the chunk leaves zeros behind it
  // and the record still has the size setPreset expects.
  std::vector<uint8_t> record(static_cast<size_t>(getPresetSize(version)), 0);
  // Both header versions start with the same two words; the rest of a version 11
  // header (a float 0.0 and the reserved bytes) stays zero.
  qelModulePresetHeader10 words{};
  qelSetOn(words.enabled, m_bEnabled);
  // Only mono is recorded: any count other than 1 comes back from setPreset as 2.
  qelSetOn(words.mono, getChannels() == 1);
  std::memcpy(record.data(), &words, sizeof words);
  const std::vector<uint8_t> block = OnGetPreset();
  // The hook decides how much it returns; taking the smaller size keeps the copy inside the
  // record.
  const size_t count = std::min(block.size(), record.size() - static_cast<size_t>(header));
  if (count > 0) std::memcpy(record.data() + header, block.data(), count);
  return record;
}

// A null block of size 0 is the request for default values, so every OnSetPreset must handle it.
// The channel count stays as it is; resetChannels restores that one.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::resetPreset() {
  m_bEnabled = true;
  const int32_t result = OnSetPreset(nullptr, 0);
  checkGuardBytes("resetting preset");
  return result;
}

// Returns 0 for an unknown version, null data or a record shorter than its header. In those cases
// the module is unchanged, although the change mark has already been set.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::setPreset(const uint8_t* data, int32_t size, int32_t version) {
  qelChainChanges::mark();
  const int32_t header = presetHeaderSize(version);
  if (header == 0) return 0;
  // A record that cannot hold its own header is refused before anything is read.
  if (data == nullptr || size < header) return 0;
  qelModulePresetHeader10 words;
  std::memcpy(&words, data, sizeof words);
  // The header takes effect before the size check, so a record whose block is then rejected as too
  // old still sets the enabled flag and the channel count.
  m_bEnabled = qelIsOn(words.enabled);
  setChannels(qelIsOn(words.mono) ? 1 : 2);
  const int32_t body = size - header;
  const int32_t expected = getPresetSize(version);
  // With a chunk of 40 bytes, a record carrying 24 first resets the module, then reaches the hook
  // only if acceptsOlderPresets() is true. One carrying 56 also resets first, but the hook then
  // gets all 56 bytes and must limit its own copy, as copyIntoStateBlock does.
  if (size != expected) {
    QEL_LOG(QEL_LOG_STATUS,
            "Module preset size differs from current version, probably an old version. Applying default values "
            "first.");
    OnSetPreset(nullptr, 0);
    checkGuardBytes("resetting preset due to bad preset");
    if (size < expected && !acceptsOlderPresets()) {
      QEL_LOG(QEL_LOG_STATUS, "Module does not accept older version presets");
      // Returns 1 although the block was not loaded: the defaults applied above stay in force.
      return 1;
    }
  }
  const int32_t result = OnSetPreset(data + header, body);
  checkGuardBytes("loading preset");
  return result;
}

// Brings the module into its streaming state. A second call without unprepare in between changes
// nothing, so running ramps and carries are not disturbed.
template <typename T, int P>
void qelcModuleCore<T, P>::prepare() {
  QEL_SCOPE(coreScopeName<P>(CoreScope::Prepare));
  if (m_bPrepared) {
    QEL_LOG(QEL_LOG_STATUS, "Already prepared... Returning...");
    return;
  }
  m_resampleLast[0] = 0;
  m_resampleLast[1] = 0;
  std::memset(static_cast<void*>(m_resampleFilters), 0, sizeof m_resampleFilters);
  m_halfRate.reset();
  qelEngineMessageHold held(*m_pEngine);
  // The skip bracket opens before the lock is taken and closes while it is still held, so
  // OnPrepare runs with both in force.
  beginSkipProcessing();
  qelEngineLockGuard lock(*m_pEngine);
  enterPrepare();
  OnPrepare();
  leavePrepare();
  checkGuardBytes("preparing stream");
  endSkipProcessing();
  // Both ramps start again from gain 0 at each prepare, so the first blocks afterwards fade in
  // from silence.
  m_bInputRampArmed = true;
  m_bOutputRampArmed = true;
  m_inputRampGain = 0;
  m_outputRampGain = 0;
  // Set after the hook and the ramps are done, because isActive() may report true from here on.
  m_bPrepared = true;
  if (II_miscModulePanel* panel = m_pPanel.load()) panel->reflectPresetOnGUI(false);
}

// Mirrors prepare, with the same order of message hold, skip bracket and lock. The flag drops
// after the hook but still under the lock, so code that takes the lock sees the module either
// prepared or fully torn down.
template <typename T, int P>
void qelcModuleCore<T, P>::unprepare() {
  QEL_SCOPE(coreScopeName<P>(CoreScope::Unprepare));
  if (!m_bPrepared) {
    QEL_LOG(QEL_LOG_STATUS, "Already unprepared... Returning...");
    return;
  }
  qelEngineMessageHold held(*m_pEngine);
  beginSkipProcessing();
  qelEngineLockGuard lock(*m_pEngine);
  OnUnprepare();
  checkGuardBytes("unpreparing stream");
  endSkipProcessing();
  m_bPrepared = false;
}

template <typename T, int P>
bool qelcModuleCore<T, P>::isPrepared() {
  return m_bPrepared;
}

// Only forgets the pointer and destroys nothing. When destroyGUI closes the panel, this runs with
// the engine lock already held and the pointer already null.
template <typename T, int P>
void qelcModuleCore<T, P>::detachGUI() {
  m_pPanel = nullptr;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getChannels() {
  return m_iChannels;
}

template <typename T, int P>
void qelcModuleCore<T, P>::setChannels(int32_t channels) {
  m_iChannels = channels;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::addTweakPages(II_miscTweakPages*) {
  return 0;
}

template <typename T, int P>
void qelcModuleCore<T, P>::setupTonestackTweak(II_miscTonestackEditor*, int32_t) {}

template <typename T, int P>
void qelcModuleCore<T, P>::setupTubeTweak(II_miscTubeEditor*, int32_t) {}

template <typename T, int P>
void qelcModuleCore<T, P>::setupFilterTweak(II_miscFilterEditor*, int32_t) {}

template <typename T, int P>
float qelcModuleCore<T, P>::getSampleRate() {
  return m_pEngine->getInternalSampleRate();
}

// Needs exactly one matching endSkipProcessing: the engine keeps a count, so a missing end would
// leave the mute in place.
template <typename T, int P>
void qelcModuleCore<T, P>::beginSkipProcessing() {
  m_pEngine->doSkipProcessing(false, false);
}

template <typename T, int P>
void qelcModuleCore<T, P>::endSkipProcessing() {
  m_pEngine->dontSkipProcessing();
}

template <typename T, int P>
void qelcModuleCore<T, P>::lockEngine() {
  m_pEngine->lockEngine();
}

template <typename T, int P>
void qelcModuleCore<T, P>::unlockEngine() {
  m_pEngine->unlockEngine();
}

// Converts each slice to the module's precision, runs process on it and writes the result back
// over the caller's samples. The work blocks are members, so a module can serve one offline call
// at a time.
template <typename T, int P>
template <typename U>
void qelcModuleCore<T, P>::processOffline(U** channels, int32_t frames, int32_t channelCount) {
  // The work block has two channels; anything else is refused rather than cut down.
  if (channels == nullptr || frames < 0 || channelCount < 1 || channelCount > 2) {
    QEL_LOG(QEL_LOG_ERROR, "Offline processing refused: %d frames, %d channels", frames, channelCount);
    return;
  }
  // Longer calls go through in slices, so the module never sees a block longer than the
  // engine's and the work block stops growing at one slice.
  const int32_t slice = frames < kOfflineSlice ? frames : kOfflineSlice;
  // Both channels are grown even for a mono call, so the second block is allocated whenever
  // process sees it.
  m_processBlock[0].grow(slice);
  m_processBlock[1].grow(slice);
  int32_t start = 0;
  do {  // an empty call still reaches the module once, as a live empty block does
    const int32_t n = frames - start < slice ? frames - start : slice;
    for (int32_t c = 0; c < channelCount; ++c) {
      const U* src = channels[c] + start;
      T* dst = m_processBlock[c].pData;
      for (int32_t i = 0; i < n; ++i) dst[i] = static_cast<T>(src[i]);
    }
    // The channel count is the caller's, not getChannels().
    process(m_processBlock, n, channelCount);
    for (int32_t c = 0; c < channelCount; ++c) {
      const T* src = m_processBlock[c].pData;
      U* dst = channels[c] + start;
      for (int32_t i = 0; i < n; ++i) dst[i] = static_cast<U>(src[i]);
    }
    start += n;
  } while (start < frames);
}

template <typename T, int P>
void qelcModuleCore<T, P>::processFloat(float** channels, int32_t frames, int32_t channelCount) {
  processOffline(channels, frames, channelCount);
}

template <typename T, int P>
void qelcModuleCore<T, P>::processDouble(double** channels, int32_t frames, int32_t channelCount) {
  processOffline(channels, frames, channelCount);
}

// The caller owns the returned copy, which is already prepared and shares this module's engine.
// Null means that the registry has no entry for the type name, or that the entry has no factory
// for this precision or the factory made nothing.
template <typename T, int P>
std::unique_ptr<II_miscCoreAccess> qelcModuleCore<T, P>::createMeasurementCopy() {
  // Made by the type's own factory, as the engine makes chain modules, and given this
  // module's record: everything a Tweak edit or a panel sets lives there.
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  const int32_t index = qelModuleRegistry::findCoreIndex(cores, getTypeName());
  if (index < 0) return nullptr;
  const MODULE_CORE_INFO& info = cores[static_cast<size_t>(index)];
  std::unique_ptr<qelcModuleCore<T, P>> copy;
  // Decided at compile time, because the other precision's factory returns a pointer that does not
  // fit copy.
  if constexpr (P == 0) {
    if (info.floatFactory != nullptr) copy.reset(info.floatFactory(*m_pEngine));
  } else {
    if (info.doubleFactory != nullptr) copy.reset(info.doubleFactory(*m_pEngine));
  }
  if (!copy) return nullptr;
  const std::vector<uint8_t> record = getPreset(QEL_MODULE_PRESET_V11);
  copy->setPreset(record.data(), static_cast<int32_t>(record.size()), QEL_MODULE_PRESET_V11);
  // The record only tells mono from not mono, so the exact count is set again. This and the two
  // settings below come before prepare, so that OnPrepare already works with them.
  copy->setChannels(getChannels());
  copy->setDebugFlag(m_bDebug);
  copy->setTweakAdjust(m_fTweakAdjust);
  copy->prepare();
  return copy;
}

template <typename T, int P>
std::string qelcModuleCore<T, P>::getDefaultCabinet() {
  return {};
}

template <typename T, int P>
bool qelcModuleCore<T, P>::canLoadCabinet() {
  return false;
}

template <typename T, int P>
void qelcModuleCore<T, P>::loadDefaultCabinet(const std::string&) {}

template <typename T, int P>
void qelcModuleCore<T, P>::refreshGUI() {
  if (II_miscModulePanel* panel = m_pPanel.load()) panel->reflectPresetOnGUI(false);
}

// Fades in one side of the module, input or output, across as many blocks as it takes. At 48000 Hz
// the step is 10 / 48000, about 0.000208, so full level comes after roughly 4800 frames; with
// blocks of 512 that falls in the tenth block.
template <typename T, int P>
void qelcModuleCore<T, P>::applyStartRamps(Block block, int32_t frames, int32_t channels, bool input) {
  if (!m_bInputRampArmed && !m_bOutputRampArmed) return;
  bool& armed = input ? m_bInputRampArmed : m_bOutputRampArmed;
  T& gain = input ? m_inputRampGain : m_outputRampGain;
  if (!armed) return;
  // From 0 to 1 within 100 ms: 1000 / (rate * 100) = 10 / rate per frame.
  const T step = static_cast<T>(1000) / (static_cast<T>(getSampleRate()) * static_cast<T>(100));
  T g = gain;
  T* left = block[0].pData;
  T* right = channels == 2 ? block[1].pData : nullptr;
  for (int32_t i = 0; i < frames; ++i) {
    g = g + step;
    // The frame that reaches 1 and those after it are left unscaled, which is the same as a gain
    // of 1. Once disarmed, the ramp stays off until the next prepare.
    if (g >= static_cast<T>(1)) {
      armed = false;
      break;
    }
    if (channels == 1) {
      left[i] = left[i] * g;
    } else if (channels == 2) {
      left[i] = left[i] * g;
      right[i] = right[i] * g;
    }
  }
  // Stored for the next block, which continues the fade from this gain rather than from 0.
  gain = g;
}

template <typename T, int P>
void qelcModuleCore<T, P>::resetChannels() {
  setChannels(getDefaultChannels());
}

template <typename T, int P>
void qelcModuleCore<T, P>::OnPrepare() {}

template <typename T, int P>
void qelcModuleCore<T, P>::OnUnprepare() {}

// Without a panel factory the result is null; getGUI stores that null and so tries again on its
// next call.
template <typename T, int P>
II_miscModulePanel* qelcModuleCore<T, P>::OnCreateGUI(wxWindow* parent, int32_t x, int32_t y) {
  II_miscPanelFactory* factory = qelPanelFactory();
  if (factory == nullptr) return nullptr;
  return factory->createPanel(getTypeName(), parent, *this, *m_pEngine, x, y);
}

template <typename T, int P>
void qelcModuleCore<T, P>::process(Block, int32_t, int32_t) {}

template <typename T, int P>
void qelcModuleCore<T, P>::mergeChains(Block, Block, Block, int32_t, int32_t) {}

template <typename T, int P>
void qelcModuleCore<T, P>::OnMidiMessage(int32_t, int32_t, int32_t) {}

template <typename T, int P>
bool qelcModuleCore<T, P>::acceptsOlderPresets() {
  return false;
}

// A chunk of 40 accepts blocks of 24 or 40 bytes and refuses one of 56.
template <typename T, int P>
bool qelcModuleCore<T, P>::isChunkSizeAccepted(int32_t n) {
  return getChunkSize() >= n;
}

// Copies getChunkSize() bytes out of stateBlock(), so a module that supplies a state block must
// make it at least that long. With no state block the result is zeros of the full size, and a
// negative chunk size counts as empty.
template <typename T, int P>
std::vector<uint8_t> qelcModuleCore<T, P>::OnGetPreset() {
  const int32_t size = getChunkSize();
  std::vector<uint8_t> block(static_cast<size_t>(std::max(size, 0)), 0);
  const void* state = stateBlock();
  if (state != nullptr && !block.empty()) std::memcpy(block.data(), state, block.size());
  return block;
}

// Returning 0 says that the code was not handled; the other value and text hooks below do the
// same.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::OnSetText(int32_t, const std::string&) {
  return 0;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::OnSetValue(int32_t, float, int32_t, bool) {
  return 0;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::OnGetSamples(int32_t, float*, int32_t) {
  return 0;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::OnGetText(int32_t, std::string*) {
  return 0;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::OnGetValue(int32_t, float*, int32_t*, bool*) {
  return 0;
}

template <typename T, int P>
int32_t qelcModuleCore<T, P>::getDefaultChannels() {
  return 2;
}

template <typename T, int P>
II_miscModulePanel* qelcModuleCore<T, P>::getGUI(wxWindow* parent) {
  QEL_SCOPE(coreScopeName<P>(CoreScope::GetGUI));
  if (II_miscModulePanel* existing = m_pPanel.load()) return existing;
  // The panel is built outside the engine lock, so the audio thread never waits for
  // window work; only the pointer exchange happens under it.
  // Panels are built on the GUI thread only, so no second panel can appear meanwhile.
  II_miscModulePanel* built = OnCreateGUI(parent, 0, 0);
  qelEngineLockGuard lock(*m_pEngine);
  m_pPanel = built;
  return built;
}

template <typename T, int P>
void qelcModuleCore<T, P>::destroyGUI() {
  QEL_SCOPE(coreScopeName<P>(CoreScope::DestroyGUI));
  qelEngineLockGuard lock(*m_pEngine);
  // Forget the panel first: its destruction calls detachGUI on this module.
  if (II_miscModulePanel* panel = m_pPanel.exchange(nullptr)) panel->destroyPanel();
  // Checked once the panel is gone, so damage done during its teardown is noticed too.
  checkGuardBytes("closing GUI");
}

// Looks at all four guards before reporting, so the log names each damaged one while the user gets
// a single box. Null guard pointers are skipped. Nothing is repaired, and the callers here carry
// on whatever the result. The text in when must complete a sentence that starts with "When".
template <typename T, int P>
bool qelcModuleCore<T, P>::checkGuardBytes(const char* when) {
  const uint32_t* const guards[4] = {pCheckGuardBytes00, pCheckGuardBytes01, pCheckGuardBytes02, pCheckGuardBytes03};
  bool ok = true;
  for (int32_t k = 0; k < 4; ++k) {
    if (guards[k] != nullptr && *guards[k] != QEL_GUARD_BYTES) {
      QEL_LOG(QEL_LOG_BUG, "Module %s => pCheckGuardBytes%02d != QEL_GUARD_BYTES => 0x%08x", getTypeName(), k,
              *guards[k]);
      ok = false;
    }
  }
  if (!ok) {
    qelMessage(kQelBoxOkError,
               "Error - Please contact Brennix\nthat the following error has occured:\nWhen %s, \"%s\" has corrupt "
               "guard bytes",
               when, getTypeName());
  }
  return ok;
}

// Returns how many reduced samples now stand at the start of buffer, which varies with the carry.
// Right after prepare a block of 64 gives 32 and holds back its last sample; a following block of
// 5 then gives 3 and holds back none. Blocks of a channel must come in stream order.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::downsampleChannel(T* buffer, int32_t frames, int32_t channel) {
  return m_halfRate.downsample(m_halfband[0], buffer, frames, channel);
}

// count must be what downsampleChannel returned for the same block and channel, and buffer must
// have room for frames samples. Expanding 3 reduced samples to 5 frames writes two full pairs and
// one single copy; the second copy of that last sample opens the next block.
template <typename T, int P>
void qelcModuleCore<T, P>::upsampleChannel(T* buffer, int32_t frames, int32_t count, int32_t channel) {
  m_halfRate.upsample(m_halfband[1], buffer, frames, count, channel);
}

// Null stands for a module without a flat state block: OnGetPreset then yields zeros and
// copyIntoStateBlock copies nothing.
template <typename T, int P>
void* qelcModuleCore<T, P>::stateBlock() {
  return nullptr;
}

// Returns the number of bytes copied, limited by both the block and the chunk: 56 bytes offered to
// a chunk of 40 copy 40. A shorter block leaves the rest of the state alone, which after
// setPreset's reset means the defaults. A null block gives 0 and changes nothing, so the request
// for defaults needs its own handling in the module.
template <typename T, int P>
int32_t qelcModuleCore<T, P>::copyIntoStateBlock(const uint8_t* block, int32_t size) {
  void* state = stateBlock();
  const int32_t count = std::min(size, getChunkSize());
  if (block == nullptr || state == nullptr || count <= 0) return 0;
  std::memcpy(state, block, static_cast<size_t>(count));
  return count;
}

// The member bodies live in this source file, so another precision would need its own line here to
// link. processOffline is instantiated for both sample types through processFloat and
// processDouble.
template class qelcModuleCore<float, 0>;
template class qelcModuleCore<double, 1>;
