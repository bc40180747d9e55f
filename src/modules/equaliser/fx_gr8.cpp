#include "modules/equaliser/fx_gr8.h"

#include "framework/II_miscFilterEditor.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelBoundedFilterRecord.h"

namespace {

constexpr int32_t kGainCodes[8] = {12, 16, 65, 78, 84, 90, 96, 102};
constexpr int32_t kFrequencyCodes[8] = {11, 15, 64, 77, 83, 89, 95, 101};

struct BandDefault {
  float frequency, q;
  int32_t type;
  float boost, cut;
};
constexpr BandDefault kDefaults[8] = {
    {115.0f, 0.5f, 2, 1.0f, 1.0f},  {250.0f, 0.5f, 1, 0.5f, 0.5f},   {500.0f, 0.7f, 1, 0.5f, 1.0f},
    {700.0f, 1.0f, 1, 0.5f, 1.0f},  {1000.0f, 0.5f, 1, 0.3f, 1.0f},  {1400.0f, 1.4f, 1, 0.3f, 1.5f},
    {2800.0f, 0.33f, 1, 0.5f, 0.5f}, {6200.0f, 0.5f, 3, 1.0f, 1.0f},
};

int bandOf(const int32_t (&codes)[8], int32_t code) {
  for (int k = 0; k < 8; ++k)
    if (codes[k] == code) return k;
  return -1;
}

}  // namespace

template <typename T, int P>
fx_gr8<T, P>::fx_gr8(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void fx_gr8<T, P>::writeDefaults() {
  qelGraphicEqBlock& b = this->m_state;
  for (int k = 0; k < 8; ++k) {
    const BandDefault& d = kDefaults[k];
    b.bands[k].settings = {d.frequency, 0.0f, d.q, 0.0f, d.type};
    b.boostScale[k] = d.boost;
    b.cutScale[k] = d.cut;
  }
}

template <typename T, int P>
void fx_gr8<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "fx_gr8<float, 0>::OnPrepare" : "fx_gr8<double, 1>::OnPrepare");
  qelGraphicEqBlock& b = this->m_state;
  for (int k = 0; k < 8; ++k) {
    m_filters[k].sampleRate = static_cast<T>(this->getSampleRate());
    m_filters[k].applySettings(qelBoundedFilterRecord(b.bands[k].settings));
  }
  // The knob values again, now through their factors; the block keeps them made safe.
  for (int k = 0; k < 8; ++k) this->setFloat(kGainCodes[k], qelSafeFloat(b.bands[k].settings.gain));
}

template <typename T, int P>
int32_t fx_gr8<T, P>::OnSetValue(int32_t code, float value, int32_t, bool) {
  const int k = bandOf(kGainCodes, code);
  if (k < 0) return 0;
  qelGraphicEqBlock& b = this->m_state;
  b.bands[k].settings.gain = value;
  const float factor = qelSafeFloat(value < 0.0f ? b.cutScale[k] : b.boostScale[k]);
  m_filters[k].setGain(static_cast<T>(value * factor));
  return 1;
}

template <typename T, int P>
int32_t fx_gr8<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool*) {
  const qelGraphicEqBlock& b = this->m_state;
  if (const int k = bandOf(kGainCodes, code); k >= 0) {
    *value = qelSafeFloat(b.bands[k].settings.gain);
    return 1;
  }
  if (const int k = bandOf(kFrequencyCodes, code); k >= 0) {
    *value = qelSafeFloat(b.bands[k].settings.frequency);
    return 1;
  }
  return 0;
}

template <typename T, int P>
void fx_gr8<T, P>::setupFilterTweak(II_miscFilterEditor* editor, int32_t band) {
  if (editor == nullptr || band < 0 || band > 7) return;
  editor->set(&this->m_state.bands[band].settings, &m_filters[band], 1, kEditorOptions);
}

template <typename T, int P>
void fx_gr8<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c)
    for (auto& f : m_filters) f.processBiquad(block[c].pData, frames, c);
}

template class fx_gr8<float, 0>;
template class fx_gr8<double, 1>;

void fx_gr8_register(std::vector<MODULE_CORE_INFO>& cores) { fx_gr8<float, 0>::template registerModel<fx_gr8>(cores); }
