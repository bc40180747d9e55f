#pragma once

// The chromatic tuner: passes the signal through (or silences it) and measures the
// pitch of the first channel while it is read (its panel exists or the analysis switch
// is on). A coarse spectrum of every 16384 samples centres a narrow band-pass on the
// fundamental; the band-passed signal's zero crossings give the fine pitch, smoothed
// and mapped to the nearest note with its deviation in cents.

#include "convolver/FFTReal.h"
#include "dsp/analysis/qelAlignedBufferPair.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelModuleCategory.h"
#include "modules/utility/qelTunerState.h"
#include "modules/utility/qelcTunerBase.h"

#include <cstdint>
#include <string>
#include <vector>

struct qelTunerTraits {
  using State = qelTunerState;
  static constexpr const char* kTypeName = "utl_tuner";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr int32_t kNotes = QEL_TUNER_NOTES;
};

template <typename T, int P>
class utl_tuner : public qelcTunerBase<T, P, qelTunerTraits> {
  using Base = qelcTunerBase<T, P, qelTunerTraits>;

 public:
  using Block = typename Base::Block;
  static constexpr int32_t kAnalysisLength = 16384;

  explicit utl_tuner(II_miscEngineServices& engine);

  void OnPrepare() override;
  // The name of the note the text note chose (empty when none), once.
  int32_t OnGetText(int32_t code, std::string* out) override;

  // Read-only views for tests.
  T bandCentre() const { return m_fBandCentre; }
  T frequency() const { return m_fFrequency; }
  const qelcGenfilter<T, P>& bandpass() const { return m_bandpass; }
  void setClarityForTest(T clarity) { m_fClarity = clarity; }
  T clarity() const { return m_fClarity; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // count samples of channel 0 in place: filters, analysis block, crossing timer, silence.
  void measure(T* x, int32_t count);
  void crossing(T y);
  void mapNote(T pitch);
  void analyseBlock();

  int32_t m_iTextNote = -1;
  qelAlignedBuffer<T> m_fftInput;
  qelAlignedBuffer<T> m_spectrum;
  qelAlignedBuffer<T> m_weighted;  // magnitudes over bin number, beside the spectrum
  FFTReal<T> m_fft{kAnalysisLength};
  qelAlignedBufferPair<T> m_window{kAnalysisLength, qelAlignedBufferPair<T>::kHann};
  int32_t m_iFftFill = 0;
  T m_fBandCentre = 10;
  T m_fClarity = 0;
  qelcGenfilter<T, P> m_bandpass{1, static_cast<T>(44100)};
  qelcGenfilter<T, P> m_lowpass{1, static_cast<T>(44100)};
  qelcGenfilter<T, P> m_highpass{1, static_cast<T>(44100)};
  double m_dClock = 0;
  double m_dLastCrossing = -1.0;
  T m_fPrevSample = 1;
  T m_fFrequency = 80;
  int32_t m_iNote = 0;
  T m_fCents = 0;
  T m_fs = 44100;
};

// Appends the record of "utl_tuner" (category 6, "Tools").
void utl_tuner_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class utl_tuner<float, 0>;
extern template class utl_tuner<double, 1>;
