#pragma once

// A Duskan model of either precision on a test engine, with a data folder that
// holds a generated built-in reverb impulse ("reverbs/Amps/Duskan.ewav").

#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/duskan/power_brennixDuskan.h"
#include "modules/duskan/pre_brennixDuskan.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelReverbDataDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Installs a data directory holding a generated reverb impulse while it lives.
class qelDuskanDataDir : public qelReverbDataDir {
 public:
  qelDuskanDataDir() : qelReverbDataDir("duskan", "Amps/Duskan.ewav", impulse()) {}

 private:
  static std::vector<float> impulse() {
    std::vector<float> ir(2000);
    for (size_t n = 0; n < ir.size(); ++n)
      ir[n] = static_cast<float>(std::exp(-0.003 * static_cast<double>(n)) *
                                 std::sin(0.37 * static_cast<double>(n * n % 97)));
    return ir;
  }
};

// A model of the line (the amplifier unless told) on a test engine.
template <typename T, int P, template <typename, int> class M = qelDuskanAmplifier>
using qelDuskanRig = qelModelRig<T, P, M>;
