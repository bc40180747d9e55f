/*
 * Turns the stored levels, delay times and switch into running values, then plays each channel
 * through its own ring buffer. Preparing sizes the rings and designs the filters first and applies
 * the stored rows last, because updateDelay limits a time by the ring's length and retunes the
 * filter. After that, paramStored refreshes only what one changed value affects, and processBlock
 * reads the results.
 */
#include "modules/delay/stereo_delay.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelFiniteLaw.h"
#include "modules/qelParamTable.h"

#include <cmath>
#include <cstddef>

namespace {

// Left stands directly before right in both pairs: paramStored subtracts the left action to get
// the channel index 0 or 1.
enum Action : int32_t { kDelayLeft, kDelayRight, kLevelLeft, kLevelRight, kAmbiance };

namespace pc = qelParamCode;
using Stored = qelStereoDelayState;
constexpr size_t kFloat = sizeof(float);
// In the order the preparation applies the stored values again.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kDelay, offsetof(Stored, delayMs), kDelayLeft).startsAt(0.0f),
    qelFloatRow(pc::kDelay2, offsetof(Stored, delayMs) + kFloat, kDelayRight).startsAt(0.0f),
    qelFloatRow(pc::kStereoDelayLevelLeft, offsetof(Stored, level), kLevelLeft)
        .startsAt(0.0f)
        .ranges(-32.0f, 32.0f, "dB", "%.1f"),
    qelFloatRow(pc::kStereoDelayLevelRight, offsetof(Stored, level) + kFloat, kLevelRight)
        .startsAt(0.0f)
        .ranges(-32.0f, 32.0f, "dB", "%.1f"),
    qelSwitchRow(pc::kStereoDelayAmbiance, offsetof(Stored, ambiance), kAmbiance).startsOn(true),
};
// The ring's length: 0.15 s at 48 kHz is 7200 samples.
constexpr float kLineSeconds = 0.15f;
constexpr float kCornerHz = 15000.0f;

}  // namespace

template <typename T, int P>
stereo_delay<T, P>::stereo_delay(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void stereo_delay<T, P>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P>
void stereo_delay<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "stereo_delay<float, 0>::OnPrepare" : "stereo_delay<double, 1>::OnPrepare");
  for (auto& line : m_delayLine) line.setLength(static_cast<int32_t>(std::trunc(kLineSeconds * this->getSampleRate())));
  for (auto& f : m_ambianceFilter) f.setLowpass(static_cast<T>(this->getSampleRate()), T(kCornerHz), T(0.5f));
  // Comes last: updateDelay needs the lengths set above and replaces the 15 kHz corner with the
  // one for the stored time.
  this->reapplyRows();
}

template <typename T, int P>
void stereo_delay<T, P>::updateDelay(int p) {
  const float d = qelSafeFloat(this->m_state.delayMs[p]);
  qelcDelayline<T, P>& line = m_delayLine[p];
  // Limited in single precision before it becomes an index: any stored time stays inside the line.
  float e = std::trunc(d * 0.001f * this->getSampleRate());
  // Written as a negated test so that a NaN also becomes 0.
  if (!(e > 0.0f)) e = 0.0f;
  if (e >= static_cast<float>(line.length)) e = static_cast<float>(line.length);
  // The shortest delay is one sample, so 0 ms still comes out one sample late.
  if (e <= 1.0f) e = 1.0f;
  line.setDelay(static_cast<int32_t>(e));
  // Far below 0 ms the factor would overflow: such a time sounds as the control's end.
  const float gain = qelFiniteLaw(d, 0.0f, 100.0f, [](float v) { return std::exp(-0.03f * v); });
  // One factor sets both loudness and corner: 50 ms gives exp(-1.5), about 0.22, hence a corner
  // near 3350 Hz.
  m_ambianceGain[p] = static_cast<T>(gain);
  m_ambianceFilter[p].setFrequency(static_cast<T>(kCornerHz * gain));
}

template <typename T, int P>
void stereo_delay<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  switch (row.action) {
    case kDelayLeft:
    case kDelayRight: updateDelay(row.action - kDelayLeft); break;
    case kLevelLeft:
    case kLevelRight:
      m_levelGain[row.action - kLevelLeft] = static_cast<T>(this->heldLevelGainSingle(value, row.code));
      break;
    default: m_ambianceOn = on; break;
  }
}

template <typename T, int P>
void stereo_delay<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    qelcDelayline<T, P>& line = m_delayLine[c];
    const T level = m_levelGain[c];
    const int32_t L = line.length;
    int32_t r = line.readIndex, w = line.writeIndex;
    T* ring = line.buffer.get();
    auto k = m_ambianceFilter[c].firstOrderKernel(0);
    const T ambiance = m_ambianceGain[c];
    const bool on = m_ambianceOn;
    for (int32_t n = 0; n < frames; ++n) {
      T y = x[n] * level;
      if (L > 0) {
        // Read before write: when both indexes meet, the sample stored one full lap earlier comes
        // out before it is overwritten.
        const T out = ring[r];
        ring[w] = y;
        y = out;
        if (++r >= L) r = 0;
        if (++w >= L) w = 0;
      }
      // Applied behind the ring, which holds the undarkened signal, so the switch also affects
      // sound already in the line.
      if (on) y = k.step(y) * ambiance;
      x[n] = y;
    }
    line.readIndex = r;
    line.writeIndex = w;
    // The local kernel advances only with the switch on; otherwise there is no new state to store.
    if (on) m_ambianceFilter[c].save(k, 0);
  }
}

template class stereo_delay<float, 0>;
template class stereo_delay<double, 1>;

const std::span<const qelParamRow> qelStereoDelayTraits::kParamRows = kParams;

void stereo_delay_register(std::vector<MODULE_CORE_INFO>& cores) {
  stereo_delay<float, 0>::template registerModel<stereo_delay>(cores);
}
