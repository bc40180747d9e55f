#pragma once

// The six-string tuner: passes the signal through (or silences it) and, while it is read
// (its panel exists or the analysis switch is on), measures for each string how far the
// played pitch lies from the string's target note. The band-limited input is decimated
// to 5..10 kHz; every hop an 8192-point spectrum of the last 8192 decimated samples gives,
// per string, the magnitude centroid within 2 % of the target: cents and a clarity figure.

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

struct qelMultiTunerTraits {
  using State = qelMultiTunerState;
  static constexpr const char* kTypeName = "utl_multi_tuner";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr int32_t kNotes = QEL_TUNER_NOTES + 1;  // and "-" at 0 Hz
};

template <typename T, int P>
class utl_multi_tuner : public qelcTunerBase<T, P, qelMultiTunerTraits> {
  using Base = qelcTunerBase<T, P, qelMultiTunerTraits>;

 public:
  using Block = typename Base::Block;
  static constexpr int32_t kStrings = 6;
  static constexpr int32_t kAnalysisLength = 8192;

  explicit utl_multi_tuner(II_miscEngineServices& engine);

  void OnPrepare() override;
  // A string's note code: the name of the string's target note.
  int32_t OnGetText(int32_t code, std::string* out) override;

  // Read-only views for tests.
  int32_t decimation() const { return m_iDecimation; }
  int32_t hop() const { return m_iHop; }
  T decimatedRate() const { return m_fDecimatedRate; }
  // The bins [lo, hi] the analysis reads for string s (0 .. 5).
  void band(int32_t s, int32_t& lo, int32_t& hi) const;

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // Rate-dependent settings: filter designs, decimation, countdown and hop.
  void designFor(T fs);
  void analyse();
  // The string's note index, whatever the record holds.
  int32_t stringNote(int32_t s) const { return qelClampTunerNote(this->m_state.iStringNote[s]); }

  T m_stringCents[kStrings] = {};
  T m_stringClarity[kStrings] = {};
  int32_t m_iDecimation = 1;
  qelcGenfilter<T, P> m_decimationLowpass{1, static_cast<T>(44100)};
  int32_t m_iCountdown = 1;
  int32_t m_iHop = 1;
  qelAlignedBuffer<T> m_fifo;
  qelAlignedBuffer<T> m_fftInput;
  qelAlignedBuffer<T> m_spectrum;
  FFTReal<T> m_fft{kAnalysisLength};
  int32_t m_iFill = 0;
  qelAlignedBufferPair<T> m_window{kAnalysisLength, qelAlignedBufferPair<T>::kHann};
  qelcGenfilter<T, P> m_lowpass{1, static_cast<T>(44100)};
  qelcGenfilter<T, P> m_highpass{1, static_cast<T>(44100)};
  T m_fDecimatedRate = 44100;
};

// Appends the record of "utl_multi_tuner" (category 6, "Tools").
void utl_multi_tuner_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class utl_multi_tuner<float, 0>;
extern template class utl_multi_tuner<double, 1>;
