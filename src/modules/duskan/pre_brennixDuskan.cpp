/*
 * Configures the shared amplifier code as a standalone preamp and lays out its Tweak pages. The
 * constant line description carries the variant, unity level and parameter rows; the constructor
 * passes it to the base model, and registration uses the same rows. Signal processing and
 * parameter handling come from the base classes, so this code adds only the page layout.
 */
#include "modules/duskan/pre_brennixDuskan.h"

#include "framework/II_miscTweakPages.h"
#include "modules/duskan/qelDuskanDefaults.h"
#include "modules/duskan/qelDuskanParams.h"

namespace {

// The output level at which the preamp's output factor is 1.
constexpr float kUnityLevelDb = 5.0f;

// The separate set's knobs; without a power section the feedback pots are not answered.
constexpr auto kPreParams = qelDuskanParamRows(kDuskanPreVariant.knobs);

// Of the 13 line rows the first 11 are kept, which drops presence and resonance; this works only
// while those two stay last in qelDuskanParamRows.
constexpr qelDuskanLine kPreLine = {
    kDuskanPreVariant, kUnityLevelDb, false, std::span(kPreParams).first(kDuskanParamRows - kDuskanPotRows),
    {"pre_brennixDuskan<float, 0>::OnPrepare", "pre_brennixDuskan<double, 1>::OnPrepare"}};

}  // namespace

template <typename T, int P>
pre_brennixDuskan<T, P>::pre_brennixDuskan(II_miscEngineServices& engine)
    : qelcPreampModel<amp_brennixDuskan<T, P, qelDuskanPreTraits::Forms>, qelDuskanPreTraits>(engine, kPreLine) {}

template <typename T, int P>
int32_t pre_brennixDuskan<T, P>::addTweakPages(II_miscTweakPages* pages) {
  // Without a page collector nothing is added and the result is 0; otherwise it is 1.
  if (pages == nullptr) return 0;
  qelDuskanState& s = this->m_state;
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  auto tube = [&](int k, const char* label) {
    // V1A is a member of its own because its type depends on the forms, so the array starts one
    // stage later: V1B No Cap (1) is m_tubes[0] and the output stage (7) is m_tubes[6]. The cast
    // gives both branches one pointer type.
    II_qelcTube* stage = k == kDuskanV1A ? static_cast<II_qelcTube*>(&this->m_tubeV1A) : &this->m_tubes[k - 1];
    pages->addTube(&s.tubes[k], label, stage, 0, 0);
  };
  tube(kDuskanV1A, "Triode (V1A)");
  pages->nextColumn();
  pages->addBitmap(gain, "Clean Gain", -1, -1);
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  // The two V1B records share a column because they are alternatives chosen by the gain boost, not
  // stages in series.
  tube(kDuskanV1BNoCap, "Triode (V1B No Cap)");
  tube(kDuskanV1BCap, "Triode (V1B Cap)");
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  tube(kDuskanV2A, "Triode (V2A)");
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  tube(kDuskanV2B, "Triode (V2B)");
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addBitmap(gain, "Ultra & Crunch Volume", -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  tube(kDuskanV3A, "Triode (V3A)");
  pages->nextColumn();
  pages->addBitmap("tweak_add_2.png", "Channel merge", -1, -1);
  pages->nextColumn();
  tube(kDuskanV3B, "Triode (V3B)");
  pages->nextColumn();
  pages->addBitmap(gain, "Master Volume", -1, -1);
  pages->nextColumn();
  tube(kDuskanOutput, "Output stage");
  pages->nextColumn();
  this->m_power.addTweakPages(pages, s.powerSupply, s.transformer, &s.nfbCoefficient, s.signalIO);
  return 1;
}

void pre_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores) {
  // The rows are passed explicitly so that registration lists the same 11 parameters the
  // constructor hands to the model.
  pre_brennixDuskan<float, 0>::registerModel<pre_brennixDuskan>(cores, kPreLine.params);
}

template class pre_brennixDuskan<float, 0>;
template class pre_brennixDuskan<double, 1>;
