/*
 * Configures the amplifier's circuit as a preamp through a constant line description handed to the
 * shared base, and registers the model.
 */
#include "modules/tarn/pre_brennixTarn.h"

namespace {

// The fields go by position: fullRate is false and groupedChannelFactor true; the labels follow
// qelTarnTube's order.
constexpr qelTarnLine kPreLine = {
    kTarnPreVariant,
    false,
    true,
    {"Input stage", "Triode smallcap", "Triode largecap", "Triode", "Triode", "Triode", "Triode", "Triode",
     "Output stage"},
    {"pre_brennixTarn<float, 0>::OnPrepare", "pre_brennixTarn<double, 1>::OnPrepare"}};

}  // namespace

template <typename T, int P>
pre_brennixTarn<T, P>::pre_brennixTarn(II_miscEngineServices& engine)
    : qelcPreampModel<amp_brennixTarn<T, P>, qelTarnPreTraits>(engine, kPreLine) {}

void pre_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores) {
  pre_brennixTarn<float, 0>::registerModel<pre_brennixTarn>(cores, qelTarnParamRows(kPreLine.fullRate));
}

template class pre_brennixTarn<float, 0>;
template class pre_brennixTarn<double, 1>;
