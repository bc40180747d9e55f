// The three tank modules at rates above four times 44.1 kHz, where the right tank's tap
// offset outgrows the rings' usual margin: every tap stays inside its ring and a guitar
// tone comes out finite.

#include "modules/ambience/fx_02.h"
#include "modules/ambience/fx_volume.h"
#include "modules/ambience/reverb_2.h"
#include "qelTankTestKit.h"

template <template <typename, int> class M, typename T, int P, typename Tanks>
void expectTanksHold(float rate, Tanks tanks) {
  qelModulationRig<M, T, P> r(rate);
  r.module->prepare();
  for (int c = 0; c < 2; ++c) qelExpectTapsInsideRings(tanks(*r.module, c), rate);
  const auto x = qelModulationTone<T>(static_cast<size_t>(rate * 0.25f), rate);
  const auto y = r.play({x, x});
  EXPECT_TRUE(qelAllFinite(y[0]));
  EXPECT_TRUE(qelAllFinite(y[1]));
  EXPECT_GT(qelWindowRms(y[1], 0, y[1].size()), 1e-3);
}

TEST(TankRates, TapsStayInsideTheirRingsAt192kHz) {
  for (float rate : {176400.0f, 192000.0f, 384000.0f}) {
    expectTanksHold<fx_volume, double, 1>(rate, [](auto& m, int c) -> const auto& { return m.ambience(c); });
    expectTanksHold<fx_02, double, 1>(rate, [](auto& m, int c) -> const auto& { return m.tank().reverb[c]; });
    expectTanksHold<reverb_2, double, 1>(rate, [](auto& m, int c) -> const auto& { return m.tank().reverb[c]; });
    expectTanksHold<reverb_2, float, 0>(rate, [](auto& m, int c) -> const auto& { return m.tank().reverb[c]; });
  }
}
