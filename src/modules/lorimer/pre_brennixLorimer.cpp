/*
 * Sets the Lorimer preamp up on the shared preamp model with this line's constants, and offers its
 * shared preamp pages followed by a signal input/output page.
 */
#include "modules/lorimer/pre_brennixLorimer.h"

#include "framework/II_miscTweakPages.h"
#include "modules/lorimer/qelLorimerDefaults.h"

namespace {

constexpr qelLorimerLine kPreLine = {
    kLorimerPreUnityDb, false, {"pre_brennixLorimer<float, 0>::OnPrepare", "pre_brennixLorimer<double, 1>::OnPrepare"}};

}  // namespace

template <typename T, int P>
pre_brennixLorimer<T, P>::pre_brennixLorimer(II_miscEngineServices& engine)
    : qelcPreampModel<amp_brennixLorimer<T, P>, qelLorimerPreTraits>(engine, kPreLine) {}

template <typename T, int P>
int32_t pre_brennixLorimer<T, P>::addTweakPages(II_miscTweakPages* pages) {
  // Without a page collector nothing is added and the result is 0; otherwise it is 1.
  if (pages == nullptr) return 0;
  this->addPreampPages(pages);
  pages->addSignalIO(&this->m_state.signalIO, &this->m_power.m_signalIO);
  return 1;
}

void pre_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores) {
  pre_brennixLorimer<float, 0>::registerModel<pre_brennixLorimer>(cores);
}

// The header declares both instances extern, so their member code is generated here.
template class pre_brennixLorimer<float, 0>;
template class pre_brennixLorimer<double, 1>;
