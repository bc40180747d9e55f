#pragma once

// A Lorimer model of either precision on a test engine, with a data folder that holds
// a generated spring reverb impulse ("reverbs/Amps/Lorimer spring.ewav").

#include "modules/lorimer/amp_brennixLorimer.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelReverbDataDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Installs a data directory holding a generated spring impulse while it lives.
class qelLorimerDataDir : public qelReverbDataDir {
 public:
  qelLorimerDataDir() : qelReverbDataDir("lorimer", "Amps/Lorimer spring.ewav", impulse()) {}

 private:
  static std::vector<float> impulse() {
    std::vector<float> ir(3000);
    for (size_t n = 0; n < ir.size(); ++n)
      ir[n] = static_cast<float>(std::exp(-0.002 * static_cast<double>(n)) * std::sin(0.21 * static_cast<double>(n)));
    return ir;
  }
};

// A model of the line (the amplifier unless told) on a test engine.
template <typename T, int P, template <typename, int> class M = amp_brennixLorimer>
using qelLorimerRig = qelModelRig<T, P, M>;
