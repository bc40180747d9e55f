#pragma once

// The convolution reverb built into a model: one FFT convolver, created at the first
// prepare and kept, fed sample by sample from the model's loop. The impulse named by
// the model's record loads again only when the name, its switches or the rate
// changed. A name that is not safe, a file that is not there and a load that fails
// leave the convolver as it was (silent when it never loaded) and are posted to the
// engine once, which shows them after its lock is released.

#include "convolver/II_fftconv.h"
#include "convolver/qelcFFTConvolverSettings.h"

#include <memory>
#include <string>

class II_miscEngineServices;

template <typename T, int P>
class qelcBuiltInReverb {
 public:
  // Relative names are taken inside the data folder's "/reverbs/". Allocates and reads
  // the file: under the engine lock, never on the audio thread.
  void prepare(float fs, const qelcFFTConvolverSettings& settings, II_miscEngineServices& engine);
  // The amount as the record stores it (value / 10): wet 0.3^(2 (1 - mix / 10)); the
  // reverb plays only above 0.02 and is cleared when it stops.
  void setAmount(float mix);

  // 0 while disabled, never loaded, or without a convolver. The convolver is always
  // told two channels, the count its load sets it up for: each channel keeps its own
  // history, so channel c of a two-channel run hears what it hears alone, and a model
  // fed one channel does not make the convolver clear its history and fade in again.
  T processSample(T x, int c) { return m_pConv ? m_pConv->processSample(x, c, 2) : T(0); }

  II_fftconv<T, P>* convolver() const { return m_pConv.get(); }
  int32_t loads() const { return m_iLoads; }

 private:
  std::unique_ptr<II_fftconv<T, P>> m_pConv;
  std::string m_lastKey;  // what the last load attempt was for
  int32_t m_iLoads = 0;
};

extern template class qelcBuiltInReverb<float, 0>;
extern template class qelcBuiltInReverb<double, 1>;
