#include "modules/utility/utl_fanalyzer.h"

#include "engine/qelParamCodes.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {
namespace pc = qelParamCode;

// The panel's display settings, kept here so that they travel with presets; nothing else
// follows a change.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kAnalyzerLinearity, offsetof(qelAnalyzerState, fALinearity), 0)
        .startsAt(6.0f)
        .ranges(0.0f, 12.0f, "", "%.1f"),
    qelFloatRow(pc::kAnalyzerDbOffset, offsetof(qelAnalyzerState, fDbOffset), 0)
        .startsAt(0.0f)
        .ranges(-48.0f, 48.0f, "dB", "%.0f"),
    qelSwitchRow(pc::kAnalyzerMean, offsetof(qelAnalyzerState, iBuildMean), 0)
        .startsOn(false)
        .ranges(0.0f, 1.0f, "", "%.0f"),
    qelSwitchRow(pc::kAnalyzerSlow, offsetof(qelAnalyzerState, iSlow), 0).startsOn(true).ranges(0.0f, 1.0f, "", "%.0f"),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "utl_fanalyzer<float, 0>::OnPrepare" : "utl_fanalyzer<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
utl_fanalyzer<T, P>::utl_fanalyzer(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void utl_fanalyzer<T, P>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P>
void utl_fanalyzer<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // Every preparation empties the history.
  for (qelcDelayline<T, P>& r : m_ring) r.setLength(kRingLength);
}

template <typename T, int P>
int32_t utl_fanalyzer<T, P>::OnGetSamples(int32_t code, float* dst, int32_t count) {
  if (code != pc::kAnalyzerLeft && code != pc::kAnalyzerRight) return 0;
  if (count > kMaxSamples || dst == nullptr) return 0;
  if (count <= 0) return 1;
  const qelcDelayline<T, P>& ring = m_ring[code == pc::kAnalyzerLeft ? 0 : 1];
  m_scratch.grow(count);
  T* scratch = m_scratch.pData;
  // The read position is the slot the next sample overwrites: the oldest sample held.
  const int32_t n = std::min(count, ring.length);
  for (int32_t i = 0; i < n; ++i) {
    int32_t at = ring.readIndex - i;
    if (at < 0) at += ring.length;
    scratch[i] = ring.buffer[static_cast<size_t>(at)];
  }
  for (int32_t j = 0; j < count; ++j) dst[j] = static_cast<float>(scratch[j]);
  return 1;
}

template <typename T, int P>
void utl_fanalyzer<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c) {
    qelcDelayline<T, P>& ring = m_ring[c];
    if (ring.length <= 0) continue;
    const T* x = block[c].pData;
    T* buffer = ring.buffer.get();
    const int32_t length = ring.length;
    // Read and write positions move together, one slot apart by a whole ring.
    int32_t w = ring.writeIndex, r = ring.readIndex;
    for (int32_t i = 0; i < frames; ++i) {
      buffer[w] = x[i];
      if (++w >= length) w = 0;
      if (++r >= length) r = 0;
    }
    ring.writeIndex = w;
    ring.readIndex = r;
  }
}

const std::span<const qelParamRow> qelAnalyzerTraits::kParamRows = kParams;

void utl_fanalyzer_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelAnalyzerTraits>::registerModel<utl_fanalyzer>(cores);
}

template class utl_fanalyzer<float, 0>;
template class utl_fanalyzer<double, 1>;
