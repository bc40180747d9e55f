/*
 * Hosts a VST plug-in as a module of the chain and keeps its identity, state and two levels in a
 * fixed-size record. Reading a record puts the state into m_pendingData and a copy of the block
 * into m_keptBlock; preparing then loads the plug-in, hands it the pending state and turns the
 * levels into gains. While the plug-in is absent, saving returns the kept block; once it is
 * loaded, saving asks the plug-in, or takes what stageCapture fetched shortly before. Audio passes
 * through input gain, plug-in and output gain, directly for float and through a down- and
 * upsampled path with float copies for double.
 */
#include "modules/vsthost/vsthost.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelParamCodes.h"
#include "engine/road/qelRoadOversampler.h"
#include "framework/II_miscEngineServices.h"
#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUserStore.h"
#include "modules/qelParamTable.h"
#include "modules/vsthost/qelVSTStateCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

namespace {
namespace pc = qelParamCode;

// The levels live in the record (the frame answers them; a row's action is its level);
// the plug-in manager and editor keys are commands to the plug-in host object. The
// program, its name query and the loaded reading are the module's own as well.
enum Level : int32_t { kInputLevel, kOutputLevel };
// Counts the level rows at the head of kParams. ownParamRows cuts the table here, so a new level
// row goes before the switch rows and raises this number.
constexpr size_t kLevelRows = 2;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kOutputLevel, offsetof(qelVSTHostSettings, fOutputLevel), kOutputLevel).startsAt(0.0f),
    qelFloatRow(pc::kInputLevel, offsetof(qelVSTHostSettings, fInputLevel), kInputLevel).startsAt(0.0f),
    qelSwitchRow(pc::kPluginManage, 0, 0, qelParamStore::kByModel).ranges(0.0f, 1.0f, "", "%.0f"),
    qelSwitchRow(pc::kPluginEditor, 0, 0, qelParamStore::kByModel).ranges(0.0f, 1.0f, "", "%.0f"),
};

constexpr const char* kAutoScanKey = "Auto Scan VSTs";

// Null when the engine does not offer this interface; both callers then skip the option.
II_miscNativeAccess* optionsOf(II_miscEngineServices& engine) { return dynamic_cast<II_miscNativeAccess*>(&engine); }

template <typename T>
void scale(T* data, int32_t frames, T gain) {
  for (int32_t i = 0; i < frames; ++i) data[i] *= gain;
}

}  // namespace

// The host gets the address of m_bAutoScanVSTs and a sink that captures this, so both stay valid
// only as long as this object does.
template <typename T, int P>
vsthost<T, P>::vsthost(II_miscEngineServices& engine) : Frame(engine) {
  if (II_miscNativeAccess* options = optionsOf(engine)) m_bAutoScanVSTs = options->readOptionBool(kAutoScanKey, true);
  m_VSThost.setAutoScanFlag(&m_bAutoScanVSTs);
  // Boxes of loading never open under the engine lock: the engine shows them after it.
  m_VSThost.setMessageSink([this](int32_t style, const std::string& text) { this->getEngine().postMessage(style, text); });
}

// Stores the flag as it stands now, including a change the host made through the pointer it was
// given.
template <typename T, int P>
vsthost<T, P>::~vsthost() {
  if (II_miscNativeAccess* options = optionsOf(this->getEngine())) options->writeOptionBool(kAutoScanKey, m_bAutoScanVSTs);
}

// The hold is created before the frame's call and outlives it, so whatever loading posts through
// the message sink falls within it.
template <typename T, int P>
void vsthost<T, P>::prepare() {
  qelEngineMessageHold held(this->getEngine());
  Frame::prepare();
}

template <typename T, int P>
std::vector<uint8_t> vsthost<T, P>::getPreset(int32_t version) {
  qelEngineMessageHold held(this->getEngine());
  return Frame::getPreset(version);
}

// A unique ID of 0 stands for no plug-in: OnSetPreset keeps no copy of such a record.
template <typename T, int P>
void vsthost<T, P>::writeDefaults() {
  qelVSTHostSettings& s = this->m_state;
  s.iUniqueID = 0;
  std::memset(s.szPluginName, 0, sizeof s.szPluginName);
  std::memset(s.data, 0, sizeof s.data);
  s.iDataSize = 0;
  s.iParamCount = 0;
  s.iCompressed = 0;
  this->writeRowDefaults();  // the levels
}

template <typename T, int P>
bool vsthost<T, P>::isChunkSizeAccepted(int32_t n) {
  return n == static_cast<int32_t>(sizeof(qelVSTHostSettings)) || n == kOlderBlockSize;
}

// Checks the sizes before any byte of the state is used, in 64 bits because the product can
// overflow: 1073741824 parameters times 4 would wrap to 0 in 32 bits and pass. On a misfit only
// the state is dropped; ID, name and levels stay in the record.
template <typename T, int P>
bool vsthost<T, P>::stateFits() {
  qelVSTHostSettings& s = this->m_state;
  const int64_t size = s.iDataSize;
  const int64_t values = s.iParamCount;
  if (size >= 0 && size <= qelVSTHostSettings::kDataBytes && 4 * values <= size) return true;
  QEL_LOG(QEL_LOG_WARNING, "Stored plug-in state of %d bytes for %d parameters does not fit; it is dropped",
          s.iDataSize, s.iParamCount);
  s.iDataSize = 0;
  s.iParamCount = 0;
  s.iCompressed = 0;
  return false;
}

// Everything left from the previous record goes first. A staged state would otherwise be saved
// over the new record, and clearing the held-back mark lets OnPrepare try to load again.
template <typename T, int P>
int32_t vsthost<T, P>::OnSetPreset(const uint8_t* data, int32_t size) {
  m_keptBlock.reset();
  m_staged.reset();
  m_VSThost.clearHeldBack();
  Frame::OnSetPreset(data, size);
  if (data == nullptr) return 1;
  qelVSTHostSettings& s = this->m_state;
  // Copied before stateFits can zero the sizes, so the kept block still has them as they were
  // read. The frame's own version is called because this class's OnGetPreset would ask the plug-in
  // instead.
  if (s.iUniqueID != 0) m_keptBlock = Frame::OnGetPreset();
  m_pendingData.reset();
  if (!stateFits()) return 1;
  m_pendingData.emplace(s.data, s.data + s.iDataSize);
  // Inflates into a separate buffer, since the source is the pending data itself. On failure
  // nothing stays pending, and the plug-in opens without a stored state, while m_keptBlock still
  // holds the compressed bytes.
  if (s.iCompressed == 1 && !m_pendingData->empty()) {
    std::optional<std::vector<uint8_t>> inflated = qelVSTStateCodec::inflate(m_pendingData->data(), m_pendingData->size());
    if (!inflated) {
      QEL_LOG(QEL_LOG_WARNING, "Stored plug-in chunk inflates beyond %zu bytes; taken as damaged, no state",
              qelVSTStateCodec::kMaxInflatedBytes);
      m_pendingData.reset();
      return 1;
    }
    m_pendingData = std::move(inflated);
  }
  return 1;
}

// From here on the plug-in itself is the source of the state; a block kept longer would be saved
// in place of its current settings.
template <typename T, int P>
void vsthost<T, P>::dropKeptBlockOnceLoaded() {
  if (m_VSThost.isLoaded()) m_keptBlock.reset();
}

template <typename T, int P>
std::vector<uint8_t> vsthost<T, P>::OnGetPreset() {
  // Without its plug-in the block goes back as it was read: the plug-in may come back.
  dropKeptBlockOnceLoaded();
  if (m_keptBlock) return *m_keptBlock;
  capture();
  return Frame::OnGetPreset();
}

// Asks the plug-in ahead of the save, so that capture only has to copy. With no plug-in loaded
// nothing is staged.
template <typename T, int P>
void vsthost<T, P>::stageCapture() {
  m_staged.reset();
  m_bStagedTaken = false;
  if (m_VSThost.isLoaded()) m_staged = askPluginState();
}

// Prefers the plug-in's opaque chunk and falls back to its plain parameter values when it gives
// none. The result is a copy that does not touch the record; paramCount above 0 later tells the
// two forms apart.
template <typename T, int P>
typename vsthost<T, P>::Staged vsthost<T, P>::askPluginState() {
  Staged staged;
  staged.uniqueID = m_VSThost.getUniqueID();
  staged.name = m_VSThost.name();
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> chunk = m_VSThost.getChunk(size);
  if (chunk == nullptr) size = 0;
  QEL_LOG(QEL_LOG_VERBOSE, "m_VSThost.getChunk returns %d bytes", size);
  if (size > 0) {
    staged.stored = qelVSTStateCodec::compress(chunk.get(), static_cast<size_t>(size));
    // The compressed form is used only if it is smaller: a chunk of 1000 bytes that packs to 1010
    // is stored raw, with compressed false. The size compared with the record's room is therefore
    // the one after compression.
    staged.compressed = !staged.stored.empty() && staged.stored.size() < static_cast<size_t>(size);
    if (staged.compressed) size = static_cast<int32_t>(staged.stored.size());
    else staged.stored.assign(chunk.get(), chunk.get() + size);
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Size is %d bytes after compression", size);
  if (size == 0) {
    int32_t count = 0;
    std::unique_ptr<float[]> values = m_VSThost.getParams(count);
    if (values == nullptr) count = 0;
    // Widened before the clamp: 600000000 values would be 2400000000 bytes, more than an int32_t
    // holds, so size becomes INT32_MAX and capture still sees it as too large.
    const int64_t bytes = 4 * static_cast<int64_t>(count);
    size = bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
    staged.paramCount = count;
    QEL_LOG(QEL_LOG_VERBOSE, "m_VSThost.getParams returns %d bytes (%d params) ", size, count);
    // Values that do not fit are not copied, but staged.size keeps their full size, which is how
    // capture notices and reports them.
    if (size <= qelVSTHostSettings::kDataBytes && count > 0) {
      const uint8_t* raw = reinterpret_cast<const uint8_t*>(values.get());
      staged.stored.assign(raw, raw + size);
    }
  }
  staged.size = size;
  return staged;
}

// Writes the plug-in's present state into the record. A staged state counts only if it has not
// been used and its ID and name still match the loaded plug-in; otherwise another plug-in's state
// could be saved under this one.
template <typename T, int P>
void vsthost<T, P>::capture() {
  QEL_SCOPE("vsthost::OnGetPreset");
  // The engine's capture asked the plug-in just before its lock; any other capture (a
  // module's settings saved alone) asks now.
  const bool staged = m_staged && !m_bStagedTaken && m_staged->uniqueID == m_VSThost.getUniqueID() &&
                      m_staged->name == m_VSThost.name();
  Staged asked;
  if (!staged) asked = askPluginState();
  // Taken once; a large state is let go at the next stage, not here under the lock.
  const Staged& state = staged ? *m_staged : asked;
  // A second capture before the next stageCapture asks the plug-in again, so it does not repeat an
  // ageing state.
  m_bStagedTaken = true;
  qelVSTHostSettings& s = this->m_state;
  s.iDataSize = 0;
  s.iParamCount = state.paramCount;
  s.iUniqueID = state.uniqueID;
  s.iCompressed = 0;
  // The record holds what this plug-in gives, not what an earlier one left beyond it.
  std::memset(s.data, 0, sizeof s.data);
  std::memset(s.szPluginName, 0, sizeof s.szPluginName);
  const std::string& name = state.name;
  // Copies at most kNameBytes - 1 bytes; the field was zeroed above, so a cut name still ends in a
  // zero.
  std::memcpy(s.szPluginName, name.data(), std::min<size_t>(name.size(), qelVSTHostSettings::kNameBytes - 1));
  const int32_t size = state.size;
  const std::vector<uint8_t>& stored = state.stored;
  const bool compressed = state.compressed;
  if (size > qelVSTHostSettings::kDataBytes) {
    // Logged again only when plug-in, name or size differs from the last one logged, so repeated
    // saves do not fill the log.
    Oversize oversize{s.iUniqueID, name, size};
    if (m_loggedOversize != oversize) {
      QEL_LOG(QEL_LOG_WARNING, "%s: its state of %d bytes is larger than the record's %d; the record keeps none of it",
              name.c_str(), size, static_cast<int32_t>(qelVSTHostSettings::kDataBytes));
      m_loggedOversize = std::move(oversize);
    }
    // Told where the user stores; posted: the engine shows it once its lock is released.
    if (qelUserStore::active())
      this->getEngine().postMessage(kQelBoxOkWarning,
                                    "The VST plug-in " + name +
                                        "\nrequires a program storage larger than Tessaron\ncan supply.\n"
                                        "Its program has not been saved. You will have to recreate\nthe "
                                        "program the next time you open this Tessaron Varn preset.");
    // The parameter count was already set above and must go too: 10 parameters with 0 bytes would
    // fail the check in stateFits at the next reading. ID and name stay, so the plug-in can still
    // be found.
    s.iDataSize = 0;
    s.iParamCount = 0;
    return;
  }
  if (size > 0) std::memcpy(s.data, stored.data(), static_cast<size_t>(size));
  s.iDataSize = size;
  s.iCompressed = compressed ? 1 : 0;
}

// Loads the plug-in if needed, then sizes the buffers, then hands over the state. The kept record
// is restored before the handover because that refills m_pendingData and the levels.
template <typename T, int P>
void vsthost<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "vsthost<float, 0>::OnPrepare" : "vsthost<double, 1>::OnPrepare");
  qelVSTHostSettings& s = this->m_state;
  if (!m_VSThost.isLoaded() && m_VSThost.heldBack()) {
    QEL_LOG(QEL_LOG_WARNING, "Plug-in held back at start; it opens when it is chosen in the plug-in manager");
  } else if (!m_VSThost.isLoaded()) {
    QEL_LOG(QEL_LOG_WARNING, "Plug-in not loaded in vsthost<tFLOAT, tQUALITYMODE>::OnPrepare. Trying to load now...");
    // The length is bounded because a stored name may fill the whole field without a closing zero.
    const std::string name(s.szPluginName, strnlen(s.szPluginName, qelVSTHostSettings::kNameBytes));
    m_VSThost.loadPlugin(s.iUniqueID, name, static_cast<qelWindowHandle>(this->getPanel()));
  }
  // A preparation without the plug-in set the levels to 0 dB; the record as read has them.
  if (m_VSThost.isLoaded()) restoreKeptRecord();
  // Everything processing needs is sized here, never on the audio thread.
  m_VSThost.prepare(kMaxPluginFrames);
  // Only the double version converts to float, so only it needs these buffers.
  if constexpr (P == 1) {
    m_floatBuffers[0].grow(kMaxPluginFrames);
    m_floatBuffers[1].grow(kMaxPluginFrames);
  }
  // Leaves before handStateToPlugin, so the pending state is not used up while there is no plug-in
  // to take it.
  if (!m_VSThost.isLoaded()) {
    QEL_LOG(QEL_LOG_WARNING, "Plug-in not loaded in vsthost<tFLOAT, tQUALITYMODE>::OnPrepare after all...");
    levelsWithoutPlugin();
    return;
  }
  QEL_LOG(QEL_LOG_WARNING, "Plug-in loaded. Preparing...");
  handStateToPlugin();
}

template <typename T, int P>
void vsthost<T, P>::levelsWithoutPlugin() {
  // Without a usable kept record there are no levels to show, so both go to 0 dB. The size check
  // also guards the copy into the struct below.
  if (!m_keptBlock || m_keptBlock->size() != sizeof(qelVSTHostSettings)) {
    this->m_state.fInputLevel = 0.0f;
    this->m_state.fOutputLevel = 0.0f;
    this->reapply(pc::kInputLevel);
    this->reapply(pc::kOutputLevel);
    return;
  }
  // The signal passes unchanged, but the knobs show the levels the chain keeps for the
  // plug-in: they come back with it.
  qelVSTHostSettings kept;
  std::memcpy(&kept, m_keptBlock->data(), sizeof kept);
  this->m_state.fInputLevel = qelSafeFloat(kept.fInputLevel);
  this->m_state.fOutputLevel = qelSafeFloat(kept.fOutputLevel);
  // Set directly and not through reapply: a kept level of -6 dB is shown on the knob but must not
  // change the signal while the plug-in is away.
  m_inputGain = 1;
  m_outputGain = 1;
}

// Needs a loaded plug-in. The pending state is given once and then dropped, so a later preparation
// does not overwrite what the user has since changed in the plug-in.
template <typename T, int P>
void vsthost<T, P>::handStateToPlugin() {
  const qelVSTHostSettings& s = this->m_state;
  if (m_pendingData) {
    const std::vector<uint8_t>& pending = *m_pendingData;
    // A count of 0 or less marks an opaque chunk, passed on whole; a positive count marks raw
    // float values.
    if (s.iParamCount <= 0) {
      m_VSThost.setChunk(pending.data(), static_cast<int32_t>(pending.size()));
    } else {
      // Never more values than the pending bytes hold.
      const size_t count = std::min(static_cast<size_t>(s.iParamCount), pending.size() / sizeof(float));
      // stateFits compared the count with the stored size, but an inflated state can be shorter:
      // 10 parameters with 24 pending bytes give min(10, 6) = 6 values.
      std::vector<float> values(count);
      std::memcpy(values.data(), pending.data(), count * sizeof(float));
      m_VSThost.setParams(values.data(), static_cast<int32_t>(count));
    }
    m_pendingData.reset();
  }
  this->reapply(pc::kInputLevel);
  this->reapply(pc::kOutputLevel);
}

// Reads the kept block again as if it had just arrived, which brings back its levels and pending
// state. Both callers make sure first that the plug-in is loaded.
template <typename T, int P>
void vsthost<T, P>::restoreKeptRecord() {
  if (!m_keptBlock) return;
  // Moved out first because OnSetPreset resets m_keptBlock at its start, which would free the very
  // bytes it is reading.
  const std::vector<uint8_t> record = std::move(*m_keptBlock);
  OnSetPreset(record.data(), static_cast<int32_t>(record.size()));
  // OnSetPreset has just kept a new copy; with the plug-in present it is not needed.
  m_keptBlock.reset();
}

// Runs after the plug-in manager closes and decides whether the loaded plug-in is the one the
// chain kept settings for. The unique ID alone decides, not the name.
template <typename T, int P>
void vsthost<T, P>::adoptChosenPlugin() {
  if (!m_VSThost.isLoaded()) return;
  // Zeroed, so a kept block of another size is compared with ID 0 and not with stray memory.
  qelVSTHostSettings kept{};
  if (m_keptBlock && m_keptBlock->size() == sizeof kept) std::memcpy(&kept, m_keptBlock->data(), sizeof kept);
  if (!m_keptBlock || kept.iUniqueID != m_VSThost.getUniqueID()) {
    // Another plug-in: what was kept for the old one is not handed to it.
    m_keptBlock.reset();
    m_pendingData.reset();
    return;
  }
  // The plug-in the chain kept a record of, chosen again: it gets that record's state
  // and levels, not its defaults.
  QEL_LOG(QEL_LOG_STATUS, "%s chosen again: reopened with the settings the chain kept", m_VSThost.name().c_str());
  restoreKeptRecord();
  handStateToPlugin();
}

// The oversampler takes its filter memory as one flat run of doubles. The assertion stops the
// build if the array and the expected count ever differ.
template <typename T, int P>
double* vsthost<T, P>::resampleState() {
  static_assert(sizeof(this->m_resampleFilters) == qelRoadOversampler::kStateDoubles * sizeof(double));
  return &this->m_resampleFilters[0][0].x[0][0];
}

template <typename T, int P>
void vsthost<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  if constexpr (P == 0) processHostRate(block, frames, channels);
  else processFourTimesRate(block, frames, channels);
}

template <typename T, int P>
void vsthost<T, P>::processHostRate(Block block, int32_t frames, int32_t channels) {
  // Both instantiations at the end compile every member, and a double block's pointers cannot go
  // into a float array. The condition removes the body from the version it does not suit.
  if constexpr (P == 0) {
    for (int32_t c = 0; c < channels; ++c) scale(block[c].pData, frames, m_inputGain);
    float* data[2] = {block[0].pData, channels == 2 ? block[1].pData : nullptr};
    m_VSThost.processReplacing(data, frames, channels, this->getSampleRate());
    for (int32_t c = 0; c < channels; ++c) scale(block[c].pData, frames, m_outputGain);
  }
}

template <typename T, int P>
void vsthost<T, P>::processFourTimesRate(Block block, int32_t frames, int32_t channels) {
  if constexpr (P == 1) {
    const int32_t n = frames / qelRoadOversampler::kFactor;
    double* state = resampleState();
    // In mono both entries point to the same channel, so the second is never null.
    double* data[2] = {block[0].pData, channels == 2 ? block[1].pData : block[0].pData};
    double* down[2] = {qelRoadOversampler::downState(state, 0), qelRoadOversampler::downState(state, 1)};
    double* up[2] = {qelRoadOversampler::upState(state, 0), qelRoadOversampler::upState(state, 1)};
    for (int32_t c = 0; c < channels; ++c) scale(data[c], frames, m_inputGain);
    // Works in place: the first n samples of each channel now hold the host-rate signal, which the
    // plug-in changes and upsampleChannels spreads over the whole block again.
    qelRoadOversampler::downsampleChannels(data, channels, n, down);
    // The plug-in runs at the host rate on float copies, in slices the buffers hold.
    const float rate = this->getSampleRate() * 0.25f;
    const int32_t slice = std::min(m_floatBuffers[0].iLength, m_floatBuffers[1].iLength);
    float* floats[2] = {m_floatBuffers[0].pData, m_floatBuffers[1].pData};
    // With n = 1000 and buffers of 512, the plug-in gets 512 and then 488 frames. The test of
    // slice matters while the buffers are empty: a step of 0 would never end the loop.
    for (int32_t done = 0; slice > 0 && done < n; done += slice) {
      const int32_t len = std::min(slice, n - done);
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t k = 0; k < len; ++k) floats[c][k] = static_cast<float>(data[c][done + k]);
      m_VSThost.processReplacing(floats, len, channels, rate);
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t k = 0; k < len; ++k) data[c][done + k] = static_cast<double>(floats[c][k]);
    }
    qelRoadOversampler::upsampleChannels(data, channels, n, this->m_resampleLast, up);
    for (int32_t c = 0; c < channels; ++c) scale(data[c], frames, m_outputGain);
  }
}

// Hands the event to the host's queue. Only the low 8 bits of each number remain: 300 becomes 44.
template <typename T, int P>
void vsthost<T, P>::OnMidiMessage(int32_t status, int32_t data1, int32_t data2) {
  m_VSThost.queueMidiEvent(static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2));
}

template <typename T, int P>
int32_t vsthost<T, P>::OnSetValue(int32_t code, float f, int32_t i, bool b) {
  Frame::OnSetValue(code, f, i, b);
  // Every code answers 0, the levels too.
  return 0;
}

// Only the levels are listed as rows with a place in the record; the manager and editor switches
// are handled in setOtherValue.
template <typename T, int P>
std::span<const qelParamRow> vsthost<T, P>::ownParamRows() const { return std::span(kParams).first(kLevelRows); }

// Turns a stored level into the gain that processing applies. A turn made without the plug-in is
// also written into the kept block, since OnGetPreset returns that block and not m_state.
template <typename T, int P>
void vsthost<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  if (!m_VSThost.isLoaded() && m_keptBlock && m_keptBlock->size() == sizeof(qelVSTHostSettings)) {
    // A level turned while the plug-in is away is kept for it (the saved chain holds it)
    // and acts once it is back.
    const size_t at = row.action == kOutputLevel ? offsetof(qelVSTHostSettings, fOutputLevel)
                                                 : offsetof(qelVSTHostSettings, fInputLevel);
    const float stored = row.action == kOutputLevel ? this->m_state.fOutputLevel : this->m_state.fInputLevel;
    std::memcpy(m_keptBlock->data() + at, &stored, sizeof stored);
    (row.action == kOutputLevel ? m_outputGain : m_inputGain) = 1;
    return;
  }
  if (row.action == kOutputLevel)
    m_outputGain = this->heldLevelGain(value, row.code);
  else
    m_inputGain = this->heldLevelGain(value, row.code);
}

// The editor switch is a command, so it goes straight to setOtherValue. The chain is marked as
// changed first, and the hold covers messages posted while the editor opens.
template <typename T, int P>
int32_t vsthost<T, P>::setBool(int32_t code, bool value) {
  if (code != pc::kPluginEditor) return Frame::setBool(code, value);
  const qelEngineMessageHold held(this->getEngine());
  qelChainChanges::mark();
  return setOtherValue(code, 0.0f, 0, value);
}

template <typename T, int P>
int32_t vsthost<T, P>::setOtherValue(int32_t code, float, int32_t i, bool) {
  switch (code) {
    case pc::kPluginProgram:
      m_VSThost.loadPreset(i);
      break;
    case pc::kPluginManage:
      // The manager may load a different plug-in or bring back the missing one, so
      // adoptChosenPlugin has to follow to sort out the kept record and pending state.
      m_VSThost.managePlugins(static_cast<qelWindowHandle>(this->getPanel()), true);
      adoptChosenPlugin();
      break;
    case pc::kPluginProgramQuery:
      // Only remembers the index; the name is fetched by the next OnGetText for the program name.
      m_iProgramQuery = i;
      break;
    case pc::kPluginEditor:
      // Without a panel the editor always (re)opens, without a parent.
      if (this->getPanel() == nullptr) m_VSThost.closeGUI();
      m_VSThost.toggleGUI(static_cast<qelWindowHandle>(this->getPanel()));
      break;
    default:
      break;
  }
  return 0;
}

// The caller must pass a valid b when it asks for the loaded reading; for other codes the outputs
// are left as they are.
template <typename T, int P>
int32_t vsthost<T, P>::getOtherValue(int32_t code, float*, int32_t*, bool* b) {
  // The loaded reading is written but answers 0; the commands read nothing.
  if (code == pc::kPluginLoaded) *b = m_VSThost.isLoaded();
  return 0;
}

template <typename T, int P>
int32_t vsthost<T, P>::OnGetText(int32_t code, std::string* out) {
  if (code == pc::kPluginName) {
    *out = m_VSThost.name();
  } else if (code == pc::kPluginProgramName) {
    *out = m_VSThost.getProgramName(m_iProgramQuery);
    // A query serves one reading: asking for the name again without a new query passes -1.
    m_iProgramQuery = -1;
  }
  return 0;
}

// The member templates are defined in this source file, so other sources can link only against the
// versions instantiated here. Another sample type or mode needs its own line.
template class vsthost<float, 0>;
template class vsthost<double, 1>;

// Registers all four rows, the manager and editor switches included, while ownParamRows gives the
// frame only the two levels.
void vsthost_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelVSTHostTraits>::registerModel<vsthost>(cores, kParams);
}
