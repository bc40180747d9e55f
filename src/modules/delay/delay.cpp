/*
 * Feeds each channel through a chain of delay lines and mixes the filtered taps with the dry
 * input. OnPrepare fixes the stage count, sizes the lines and turns the stored settings into
 * gains, which processBlock then uses for every sample. A later control change reaches the same
 * gains and lines through paramStored, picked by the action of its row. Tap tempo stands outside
 * the table and ends up as a new stage time. The two-tap type shares all of this and differs in
 * its tap count.
 */
#include "modules/delay/delay.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

enum Action : int32_t { kStageTime, kFeedback, kDepth, kMix, kTapLevel };

// A tap's knob shows ten times its level. The level rows come last, one per tap: a type
// answers as many of them as it has taps. The tap tempo is a press, answered beside the
// table: it is timed against the one before and always reads on.
namespace pc = qelParamCode;
constexpr size_t kFloat = sizeof(float);
constexpr size_t kLevels = offsetof(qelDelayState, tapLevel);
constexpr qelParamStore kTenths = qelParamStore::kReciprocal;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kDelayMs, offsetof(qelDelayState, delayTime), kStageTime).startsAt(300.0f),
    qelFloatRow(pc::kFeedback, offsetof(qelDelayState, feedback), kFeedback).startsAt(3.0f),
    qelFloatRow(pc::kDepth, offsetof(qelDelayState, depth), kDepth).startsAt(1.5f),
    qelFloatRow(pc::kMix, offsetof(qelDelayState, mix), kMix).startsAt(25.0f),
    qelFloatRow(pc::kDirectTap, kLevels, kTapLevel, kTenths, 10.0f).startsAt(10.0f),
    qelFloatRow(pc::kTap1, kLevels + kFloat, kTapLevel, kTenths, 10.0f).startsAt(2.5f),
    qelFloatRow(pc::kTap2, kLevels + 2 * kFloat, kTapLevel, kTenths, 10.0f).startsAt(0.625f),
    qelFloatRow(pc::kTap3, kLevels + 3 * kFloat, kTapLevel, kTenths, 10.0f).startsAt(0.15625f),
};
// rowsForTaps hands out a prefix of the table, so these rows must stay ahead of the level rows and
// the level rows must stay in tap order. Two taps give 4 + 2 = 6 rows, ending with kTap1.
constexpr size_t kUntappedRows = 4;
static_assert(std::size(kParams) == kUntappedRows + 4);

// The tap a level row keeps: its place among the levels.
int32_t tapOf(const qelParamRow& row) {
  // For kTap2 the offset lies 8 bytes past kLevels, and 8 / 4 gives index 2; the direct tap is 0.
  return static_cast<int32_t>((static_cast<size_t>(row.offset[0]) - kLevels) / kFloat);
}

constexpr int64_t kTapWindowMs = 1000;  // presses further apart only record the time

const char* const kFirstFilterLabels[] = {"Direct tap filter (1st)", "Tap 1 filter (1st)", "Tap 2 filter (1st)",
                                          "Tap 3 filter (1st)"};
const char* const kSecondFilterLabels[] = {"Direct tap filter (2nd)", "Tap 1 filter (2nd)", "Tap 2 filter (2nd)",
                                           "Tap 3 filter (2nd)"};

template <int P>
const char* prepareScope() {
  return P == 0 ? "delay<float, 0>::OnPrepare" : "delay<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
int64_t delay<T, P>::steadyMilliseconds() {
  using namespace std::chrono;
  // A steady clock does not step when the system time is changed, so the interval between two
  // presses cannot come out negative.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

template <typename T, int P>
delay<T, P>::delay(II_miscEngineServices& engine) : Frame(engine) {
  std::memset(&this->m_state, 0, sizeof this->m_state);
  // Virtual calls made in this constructor resolve to delay itself, so getTapCount() answers 4
  // here even while a delay2 is being built.
  writeDefaults();
}

template <typename T, int P>
void delay<T, P>::writeDefaults() {
  qelDelayState& b = this->m_state;
  // One entry more than the taps with controls: the last tap of the cascade.
  const int32_t last = std::clamp(getTapCount(), 0, kMaxStages);
  for (int32_t k = 0; k <= last; ++k) {
    // Entry 2, for example, gets level 0.0625, a first filter value of 4000 and a second of 90.
    const auto scale = static_cast<float>(std::pow(0.5, k));
    b.tapLevel[k] = static_cast<float>(std::pow(0.25, k));
    b.tapFilter1[k].settings = {16000.0f * scale, 0.0f, 0.7f, 0.0f, 4};
    b.tapFilter2[k].settings = {40.0f * static_cast<float>(std::pow(1.5, k)), 0.0f, 0.7f, 0.0f, 5};
  }
  this->writeRowDefaults();
}

template <typename T, int P>
int32_t delay<T, P>::stageDelay(int32_t n) {
  // Limited in single precision first: a stored time of any size stays a valid index.
  float d = std::trunc(qelSafeFloat(this->m_state.delayTime) * this->getSampleRate() / 1000.0f);
  // At 44100 samples per second, 300 ms gives 13230 samples, while 1500 ms would give 66150 and is
  // cut to the line's 44100. A time of 0 ends as 1 in the next step.
  d = std::min(std::max(d, 0.0f), static_cast<float>(n));
  return std::max(static_cast<int32_t>(d), 1);
}

// Reaches prepared stages only. Before the first preparation the loop does nothing, and OnPrepare
// later sets the lines from the stored time.
template <typename T, int P>
void delay<T, P>::applyDelayTime() {
  for (int32_t s = 0; s < m_preparedTapCount; ++s)
    for (auto& lines : m_tapLines) lines[s].setDelay(stageDelay(lines[s].length));
}

template <typename T, int P>
void delay<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  const qelDelayState& b = this->m_state;
  // Processing and the setters use this held count, not getTapCount(), so they never reach a stage
  // whose line and voice were not set up here.
  m_preparedTapCount = std::clamp(getTapCount(), 0, kMaxStages);
  const int32_t N = m_preparedTapCount;
  m_feedbackState[0] = m_feedbackState[1] = T(0);
  // The next press is measured from clock zero, so with a clock reading of 1000 or more it only
  // records its time.
  m_lastTapTime = 0;
  // The rows' own actions with the held values.
  this->reapply(pc::kFeedback);
  this->reapply(pc::kMix);
  // N stages give N + 1 signals, the undelayed one included, hence the inclusive bound. The gains
  // are read straight from the record because the last tap has no row that could set its gain.
  for (int32_t k = 0; k <= N; ++k) {
    m_tapGain[k] = static_cast<T>(qelSafeFloat(b.tapLevel[k]));
    m_tapFilters[k].setSampleRate(static_cast<T>(this->getSampleRate()));
    m_tapFilters[k].applySettings(b.tapFilter1[k].settings);
    // The filter array holds two banks of five: the first filter of tap k sits at k, the second at
    // k + 5. With N at most 4 the highest index is 9.
    m_tapFilters[k + 5].setSampleRate(static_cast<T>(this->getSampleRate()));
    m_tapFilters[k + 5].applySettings(b.tapFilter2[k].settings);
  }
  const qelVoiceParams voice{0.071f * static_cast<float>(N) + 1.2f, b.depth, {}};
  for (int32_t s = 0; s < N; ++s) {
    const float fs = this->getSampleRate();
    for (auto& lines : m_tapLines) {
      lines[s].setLength(static_cast<int32_t>(std::trunc(fs)));
      // Must follow setLength, since stageDelay limits the time to the length the line now has.
      lines[s].setDelay(stageDelay(lines[s].length));
    }
    m_voices[s].setup(static_cast<T>(this->getSampleRate()), &voice);
  }
}

template <typename T, int P>
void delay<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const int32_t N = m_preparedTapCount;
  const T spread = static_cast<T>(std::clamp(0.5f * qelSafeFloat(this->m_state.depth), 0.0f, 1.0f));
  // The spread is handed over only when the channel count differs from the one the voice holds. A
  // depth of 1.5 gives 0.75, and 2 or more gives 1.
  for (int32_t s = 0; s < N; ++s)
    if (m_voices[s].m_channels != channels) m_voices[s].reset(channels, spread);

  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    T t[kMaxStages + 1];
    for (int32_t n = 0; n < frames; ++n) {
      const T in = x[n];
      t[0] = in + m_feedbackState[c];
      // All lines run before any voice. In a single loop each stage would receive the swept output
      // of the one before, and the sweeps would add up along the chain.
      for (int32_t s = 0; s < N; ++s) t[s + 1] = m_tapLines[c][s].process(t[s]);
      for (int32_t s = 0; s < N; ++s) t[s + 1] = m_voices[s].processSample(c, t[s + 1]);
      // The scaling comes before the sum, so the feedback amount also sets how loud the last tap
      // is heard: at 0.3 it is both mixed and fed back at 0.3. The stored value enters the chain
      // with the next sample.
      t[N] = t[N] * m_feedbackGain;
      m_feedbackState[c] = t[N];
      T sum = T(0);
      for (int32_t k = 0; k <= N; ++k) {
        const T u = m_tapFilters[k].processBiquad(t[k] * m_tapGain[k], c);
        sum += m_tapFilters[k + 5].processBiquad(u, c);
      }
      // The dry part uses the saved input, without the feedback that was added to t[0].
      x[n] = in * m_dryGain + sum * m_wetGain;
    }
  }
}

template <typename T, int P>
std::span<const qelParamRow> delay<T, P>::rowsForTaps(int32_t taps) {
  return std::span<const qelParamRow>(kParams).first(kUntappedRows + static_cast<size_t>(std::clamp(taps, 0, kMaxStages)));
}

template <typename T, int P>
std::span<const qelParamRow> delay<T, P>::ownParamRows() const {
  return rowsForTaps(getTapCount());
}

// Expects the record to hold the new value already: every case except depth works from the stored
// fields and ignores the value passed in.
template <typename T, int P>
void delay<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const qelDelayState& b = this->m_state;
  switch (row.action) {
    case kStageTime: applyDelayTime(); break;
    case kFeedback:
      // Held to the knob's range in the view: beyond its top the loop would grow without end.
      m_feedbackGain = static_cast<T>(0.1f * b.feedback);
      break;
    case kDepth:
      // Half the prepared depth per unit, as the setter has always given it.
      for (int32_t s = 0; s < m_preparedTapCount; ++s) m_voices[s].setDepth(static_cast<T>(0.5f * qelSafeFloat(value)));
      break;
    case kMix:
      // A mix of 25 gives 0.25 wet and 0.75 dry; the two gains add up to 1.
      m_wetGain = static_cast<T>(0.01f * qelSafeFloat(b.mix));
      m_dryGain = T(1) - m_wetGain;
      break;
    default: {  // kTapLevel
      const int32_t tap = tapOf(row);
      m_tapGain[tap] = static_cast<T>(qelSafeFloat(b.tapLevel[tap]));
      break;
    }
  }
}

template <typename T, int P>
int32_t delay<T, P>::setOtherValue(int32_t code, float, int32_t, bool) {
  if (code != pc::kTapTempo) return 0;
  const int64_t t = m_clock();
  const int64_t e = t - m_lastTapTime;
  if (e < kTapWindowMs) {
    // Averages the new interval with the stored time, so repeated presses approach the tempo in
    // steps: from 300 ms, presses 500 ms apart give 400, then 450. An interval of exactly 1000 is
    // already outside the window.
    this->setFloat(pc::kDelayMs, 0.5f * static_cast<float>(e) + 0.5f * qelSafeFloat(this->m_state.delayTime));
    this->refreshGUI();
  }
  m_lastTapTime = t;
  return 1;
}

template <typename T, int P>
int32_t delay<T, P>::getOtherValue(int32_t code, float*, int32_t*, bool* on) {
  if (code != pc::kTapTempo) return 0;
  *on = true;
  return 1;
}

template <typename T, int P>
int32_t delay<T, P>::addTweakPages(II_miscTweakPages* pages) {
  qelDelayState& b = this->m_state;
  const int32_t taps = std::clamp(getTapCount(), 0, kMaxStages);
  // Stops one short of the loops above: the last tap of the cascade has filters but no page. The
  // label arrays hold four entries, which the clamp respects.
  for (int32_t k = 0; k < taps; ++k) {
    pages->addGenfilter(&b.tapFilter1[k].settings, &m_tapFilters[k], 1, kFirstFilterLabels[k], 0);
    pages->addGenfilter(&b.tapFilter2[k].settings, &m_tapFilters[k + 5], 1, kSecondFilterLabels[k], 0);
    pages->nextColumn();
  }
  return 1;
}

// In this body getTapCount() already answers 2, so entries 0 to 2 are written again while 3 and 4
// keep what the base gave them.
template <typename T, int P>
delay2<T, P>::delay2(II_miscEngineServices& engine) : delay<T, P>(engine) {
  // The base wrote five entries while it answered four taps; the narrower tap count rewrites its own.
  this->writeDefaults();
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelDelayState, tapFilter1), 5, sizeof(qelFilterSettingsSlot)),
    qelFilterRecordAt(offsetof(qelDelayState, tapFilter2), 5, sizeof(qelFilterSettingsSlot)),
};
const std::span<const qelHeldRecord> qelDelayTraits::kHeldRecords = kStageRecords;

template class delay<float, 0>;
template class delay<double, 1>;
template class delay2<float, 0>;
template class delay2<double, 1>;

void delay2_register(std::vector<MODULE_CORE_INFO>& cores) {
  cores.push_back(qelMakeModuleCoreInfo<delay2>("delay2", qelDelayTraits::kRegistryCategory));
  // rowsForTaps is static, so the rows can be listed without building a module. They do not depend
  // on the sample type, so the float version stands for both.
  qelAddParamTable("delay2", delay<float, 0>::rowsForTaps(delay2<float, 0>::kTaps));
  qelAddHeldRecords("delay2", qelDelayTraits::kHeldRecords);
}
