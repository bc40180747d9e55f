#pragma once

// The convolution reverb: the stereo signal through an FFT convolver loaded with an
// impulse from the data folder's "/reverbs/", mixed with the dry signal. The convolver
// is built once and reloaded at every preparation and name change.

#include "convolver/II_fftconv.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelcModuleCore.h"
#include "modules/cabinet/qelImpulseReport.h"
#include "modules/cabinet/qelReverb3Settings.h"

#include <memory>
#include <string>
#include <vector>

template <typename T, int P>
class reverb_3 : public qelcModuleCore<T, P> {
 public:
  using Block = typename qelcModuleCore<T, P>::Block;

  static constexpr int32_t kCodeImpulse = 116;
  static constexpr int32_t kCodeRelativePath = 118;
  static constexpr int32_t kCodeAmount = 162;

  explicit reverb_3(II_miscEngineServices& engine);
  ~reverb_3() override;

  const char* getTypeName() override { return "reverb_3"; }
  int32_t getCategory() override { return 1; }
  void OnPrepare() override;
  void process(Block block, int32_t frames, int32_t channels) override;
  int32_t OnSetPreset(const uint8_t* block, int32_t size) override;
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof(qelReverb3Settings)); }
  int32_t OnSetText(int32_t code, const std::string& text) override;
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override;
  int32_t OnGetText(int32_t code, std::string* out) override;
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override;
  int32_t getDefaultChannels() override { return 2; }

  // Keeps or builds the FFT convolver and loads the block's impulse into it. A file that
  // cannot be read is not handed to the convolver (it keeps its impulse); the reason
  // reaches the user once the engine lock is free. Reads the disk: never on the audio thread.
  void loadReverbImpulse();

  const qelReverb3Settings& settings() const { return m_params; }
  II_fftconv<T, P>* fftConvolver() const { return m_pFFTConvolver.get(); }

 protected:
  void* stateBlock() override { return &m_params; }

 private:
  std::string impulseName() const;

  std::unique_ptr<II_fftconv<T, P>> m_pFFTConvolver;  // null until the first load
  int32_t m_iConvolverLog2Size = 0;                   // of the held convolver; 0 = none
  qelReverb3Settings m_params;
  qelImpulseReport m_report;
};

extern template class reverb_3<float, 0>;
extern template class reverb_3<double, 1>;

// Appends the record of "reverb_3" (category 1).
void reverb_3_register(std::vector<MODULE_CORE_INFO>& cores);
