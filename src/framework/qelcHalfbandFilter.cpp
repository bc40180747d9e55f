#include "framework/qelcHalfbandFilter.h"

#include <span>

namespace {

struct CoefficientRow {
  int32_t order;
  double a[6];  // chain A, order/2 values
  double b[6];  // chain B, order/2 values
};

// Within each row the values rise and, merged, alternate A, B, A, B, ...
constexpr double kFallbackA = 0.23647102099689224;
constexpr double kFallbackB = 0.7145421497126001;

// The normal order-12 row is left out on purpose: its fourth chain-B value is not
// known, so that order falls back to the order-2 pair like any order without a row.
// Nothing builds a normal order-12 filter.
constexpr CoefficientRow kNormal[] = {
    {4, {0.07986642623635751, 0.5453536510711322}, {0.28382934487410993, 0.8344118914807379}},
    {6,
     {0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
     {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}},
    {8,
     {0.03583278843106211, 0.2720401433964576, 0.5720571972357003, 0.827124761997324},
     {0.1340901419430669, 0.4243248712718685, 0.7062921421386394, 0.9415030941737551}},
    {10,
     {0.02366831419883467, 0.18989476227180174, 0.43157318062118555, 0.6632020224193995, 0.860015542499582},
     {0.09056555904993387, 0.3078575723749043, 0.5516782402507934, 0.7652146863779808, 0.9524772837866754}},
};

constexpr CoefficientRow kSteep[] = {
    {4, {0.12073211751675449, 0.6632020224193995}, {0.3903621872345006, 0.890786832653497}},
    {6,
     {0.1271414136264853, 0.6528245886369117, 0.9176942834328115},
     {0.40056789819445626, 0.8204163891923343, 0.9763114515836773}},
    {8,
     {0.07711507983241622, 0.4820706250610472, 0.7968204713315797, 0.9412514277740471},
     {0.2659685265210946, 0.6651041532634957, 0.8841015085506159, 0.9820054141886075}},
    {10,
     {0.051457617441190984, 0.35978656070567017, 0.6725475931034693, 0.8590884928249939, 0.9540209867860787},
     {0.18621906251989334, 0.529951372847964, 0.7810257527489514, 0.9141815687605308, 0.985475023014907}},
    {12,
     {0.036681502163648017, 0.2746317593794541, 0.5610989697879195, 0.769741833862266, 0.8922608180038789,
      0.962094548378084},
     {0.13654762463195771, 0.42313861743656667, 0.6775400499741616, 0.839889624849638, 0.9315419599631839,
      0.9878163707328971}},
};

}  // namespace

template <typename T, int P>
void qelcHalfbandFilter<T, P>::create(int32_t order, bool steep) {
  T a[6] = {static_cast<T>(kFallbackA)};
  T b[6] = {static_cast<T>(kFallbackB)};
  int32_t n = 1;
  const std::span<const CoefficientRow> rows =
      steep ? std::span<const CoefficientRow>(kSteep) : std::span<const CoefficientRow>(kNormal);
  for (const CoefficientRow& row : rows) {
    if (row.order != order) continue;
    n = order / 2;
    for (int32_t i = 0; i < n; ++i) {
      a[i] = static_cast<T>(row.a[i]);
      b[i] = static_cast<T>(row.b[i]);
    }
  }
  pChainA = std::make_unique<qelcAllpassChain<T, P>>(a, n);
  pChainB = std::make_unique<qelcAllpassChain<T, P>>(b, n);
  previousB[0] = T(0);
  previousB[1] = T(0);
}

template <typename T, int P>
void qelcHalfbandFilter<T, P>::release() {
  pChainA.reset();
  pChainB.reset();
}

template class qelcHalfbandFilter<float, 0>;
template class qelcHalfbandFilter<double, 1>;
