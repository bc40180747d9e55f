// The offline run of a private tube stage (oscilloscope and transient views of the tube
// stage editor). Kept apart from the stage's live routines: it runs channel 0 only, at full
// supply, on the stage's first curve row.

#include "dsp/tube/qelcTube3.h"

namespace {

// One high-pass for every offline run of the program: a single-ended stage's output passes
// it, and its state carries over from one measurement to the next.
qelcGenfilter<float, 0>& sharedHighpass() {
  static qelcGenfilter<float, 0> filter(1, 44100.0f);
  return filter;
}

}  // namespace

template <typename T, int P>
void qelcTube3<T, P>::processOffline(float* buffer, int count)
  requires(P == 0)
{
  qelcGenfilter<float, 0>& highpass = sharedHighpass();
  if (buffer == nullptr) highpass.setHighpass(m_fSampleRate, 30.0f, 0.5f);
  for (int n = 0; n < count; ++n) {
    const float x = buffer ? buffer[n] : 0.0f;
    float out = x;
    if (m_iMode == 0) {
      out = process(x, 1.0f, 0);
    } else if (m_iMode == 2) {
      const float g1 = m_voicingPre.processBiquad(x, 0);
      const float g2 = m_voicingPreB.processBiquad(-x, 0);
      const float y = m_lut.lookup(m_gridBias[0][0] + g1, 0) - m_lut.lookup(m_gridBias[0][0] + g2, 0);
      out = -m_voicingPost.processBiquad(m_outputFilter.processFirstOrder(removeLatch(y), 0), 0);
    } else if (m_iMode == 3) {
      const float g = inputPath(x, 0);
      const float y = m_lut.lookup(g + m_gridBias[0][0] - m_fFeedback[0], 0);
      m_fFeedback[0] = m_cathodeHighpass.processFirstOrder(m_cathodeLowpass.processFirstOrder(y, 0), 0);
      const float s = -m_voicingPost.processBiquad(m_outputFilter.processFirstOrder(y, 0), 0);
      out = highpass.processBiquad(s, 0);
    }
    if (buffer) buffer[n] = out;
  }
}

template void qelcTube3<float, 0>::processOffline(float*, int);
