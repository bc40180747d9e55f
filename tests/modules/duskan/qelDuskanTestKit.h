#pragma once

// A Duskan model of either precision on a test engine, with a data folder that
// holds a generated built-in reverb impulse ("reverbs/Amps/Duskan.ewav").

#include "framework/qelAppPaths.h"
#include "framework/qelmmFileHandling.h"
#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/duskan/power_brennixDuskan.h"
#include "modules/duskan/pre_brennixDuskan.h"
#include "support/qelPluckedString.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestEngine.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Installs a data directory holding the reverb impulse while it lives.
class qelDuskanDataDir {
 public:
  qelDuskanDataDir() {
    const std::string base = qelTestMakeTempDir("duskan");
    std::filesystem::create_directories(base + "/data/reverbs/Amps");
    std::vector<float> ir(2000);
    for (size_t n = 0; n < ir.size(); ++n)
      ir[n] = static_cast<float>(std::exp(-0.003 * static_cast<double>(n)) * std::sin(0.37 * static_cast<double>(n * n % 97)));
    qelmmFileHandling f(wxString::FromUTF8(base + "/data/reverbs/Amps/Duskan.ewav"), qelContainerKind::kRiff, true);
    EXPECT_TRUE(f.writeFloatWave(ir.data(), static_cast<int32_t>(ir.size()), 1, 44100));
    EXPECT_TRUE(f.close());
    qelSetInstallationDir(base);
    qelSetDataDir("data");
  }
  ~qelDuskanDataDir() { qelResetAppPaths(); }
};

// A model of the line (the amplifier unless told) on a test engine.
template <typename T, int P, template <typename, int> class M = amp_brennixDuskan>
struct qelDuskanRig {
  explicit qelDuskanRig(float rate = 44100.0f) {
    engine.sampleRate = rate;
    amp = std::make_unique<M<T, P>>(engine);
    amp->resetChannels();
  }
  qelDuskanState& state() { return amp->state(); }

  // The DI (one channel) through the prepared amplifier in blocks of 128.
  std::vector<T> play(const std::vector<double>& di) {
    std::vector<T> out(di.begin(), di.end());
    qelAlignedBuffer<T> block[2];
    block[0].allocate(128);
    block[1].allocate(128);
    for (size_t pos = 0; pos < out.size(); pos += 128) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(128, out.size() - pos));
      for (int32_t i = 0; i < n; ++i) block[0].pData[i] = out[pos + static_cast<size_t>(i)];
      amp->process(block, n, 1);
      for (int32_t i = 0; i < n; ++i) out[pos + static_cast<size_t>(i)] = block[0].pData[i];
    }
    return out;
  }

  qelTestMessagePresenter boxes;
  qelTestEngine engine;
  std::unique_ptr<M<T, P>> amp;
};

template <typename T>
double qelRms(const std::vector<T>& v, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < v.size(); ++i) s += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(s / static_cast<double>(v.size() - from)) : 0.0;
}
