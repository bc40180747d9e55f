#pragma once

// A Lorimer model of either precision on a test engine, with a data folder that holds
// a generated spring reverb impulse ("reverbs/Amps/Lorimer spring.ewav").

#include "framework/qelAppPaths.h"
#include "framework/qelmmFileHandling.h"
#include "modules/lorimer/amp_brennixLorimer.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Installs a data directory holding the spring impulse while it lives.
class qelLorimerDataDir {
 public:
  qelLorimerDataDir() {
    const std::string base = qelTestMakeTempDir("lorimer");
    std::filesystem::create_directories(base + "/data/reverbs/Amps");
    std::vector<float> ir(3000);
    for (size_t n = 0; n < ir.size(); ++n)
      ir[n] = static_cast<float>(std::exp(-0.002 * static_cast<double>(n)) * std::sin(0.21 * static_cast<double>(n)));
    qelmmFileHandling f(wxString::FromUTF8(base + "/data/reverbs/Amps/Lorimer spring.ewav"), qelContainerKind::kRiff,
                        true);
    EXPECT_TRUE(f.writeFloatWave(ir.data(), static_cast<int32_t>(ir.size()), 1, 44100));
    EXPECT_TRUE(f.close());
    qelSetInstallationDir(base);
    qelSetDataDir("data");
  }
  ~qelLorimerDataDir() { qelResetAppPaths(); }
};

template <typename T, int P, template <typename, int> class M = amp_brennixLorimer>
using qelLorimerRig = qelModelRig<T, P, M>;

template <typename T>
double qelLorimerRms(const std::vector<T>& v, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < v.size(); ++i) s += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(s / static_cast<double>(v.size() - from)) : 0.0;
}
