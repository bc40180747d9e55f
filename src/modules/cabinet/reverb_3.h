#pragma once

// The convolution reverb: the stereo signal through an FFT convolver loaded with an
// impulse from the data folder's "/reverbs/", mixed with the dry signal. The convolver
// is built once and reloaded at every preparation and name change.

#include "convolver/II_fftconv.h"
#include "framework/qelModuleCategory.h"
#include "modules/cabinet/qelImpulseReport.h"
#include "modules/cabinet/qelPlayingImpulse.h"
#include "modules/cabinet/qelReverb3Settings.h"
#include "modules/qelcModelFrame.h"

#include <memory>
#include <string>
#include <vector>

struct qelReverb3Traits {
  using State = qelReverb3Settings;
  static constexpr const char* kTypeName = "reverb_3";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class reverb_3 : public qelcModelFrame<T, P, qelReverb3Traits> {
  using Frame = qelcModelFrame<T, P, qelReverb3Traits>;

 public:
  using Block = typename Frame::Block;

  explicit reverb_3(II_miscEngineServices& engine);
  ~reverb_3() override;

  void OnPrepare() override;
  int32_t OnSetText(int32_t code, const std::string& text) override;
  int32_t OnGetText(int32_t code, std::string* out) override;
  // The amount's read-back follows its own rule; the frame answers the other codes.
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override;

  // Keeps or builds the FFT convolver and loads the block's impulse into it. A file that
  // cannot be read is not handed to the convolver (it keeps its impulse, whose name and path
  // switch go back into the block); the reason reaches the user once the engine lock is
  // free. Reads the disk: never on the audio thread.
  void loadReverbImpulse();

  const qelReverb3Settings& settings() const { return m_state; }
  II_fftconv<T, P>* fftConvolver() const { return m_pFFTConvolver.get(); }

 protected:
  using Frame::m_state;
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  std::string impulseName() const;
  // After a refused load: the block names the impulse that plays again (and the panel shows it).
  void keepPlayingName();

  std::unique_ptr<II_fftconv<T, P>> m_pFFTConvolver;  // null until the first load
  int32_t m_iConvolverLog2Size = 0;                   // of the held convolver; 0 = none
  qelImpulseReport m_report;
  qelPlayingImpulse m_playing;
};

extern template class reverb_3<float, 0>;
extern template class reverb_3<double, 1>;

// Appends the record of "reverb_3" (category 1).
void reverb_3_register(std::vector<MODULE_CORE_INFO>& cores);
