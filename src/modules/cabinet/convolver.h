#pragma once

// The speaker cabinet: the guitar signal through a microphone impulse of a cabinet
// (direct convolution, optionally at half rate), the speaker's distortion and a bass
// and a treble shelf. Mono; the impulse lives under the data folder's "/impulses/".

#include "framework/qelModuleCategory.h"
#include "modules/cabinet/qelCabinetSettings.h"
#include "modules/cabinet/qelImpulseReport.h"
#include "modules/cabinet/qelPlayingImpulse.h"
#include "modules/cabinet/qelcConvolver.h"
#include "modules/cabinet/speaker_dist.h"
#include "modules/qelcModelFrame.h"

#include <memory>
#include <string>
#include <vector>

struct qelConvolverTraits {
  using State = qelCabinetSettings;
  static constexpr const char* kTypeName = "convolver";
  static constexpr int32_t kCategory = QEL_CATEGORY_SPEAKERS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_SPEAKERS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class convolver : public qelcModelFrame<T, P, qelConvolverTraits> {
  using Frame = qelcModelFrame<T, P, qelConvolverTraits>;

 public:
  using Block = typename Frame::Block;

  // One row of the microphone rename table.
  struct Rename {
    const char* oldName;
    const char* newName;
  };
  static const std::vector<Rename>& renameTable();

  explicit convolver(II_miscEngineServices& engine);
  ~convolver() override;

  bool canLoadCabinet() override { return true; }
  void loadDefaultCabinet(const std::string& name) override;
  void OnPrepare() override;
  void OnUnprepare() override;
  int32_t OnSetText(int32_t code, const std::string& text) override;
  int32_t OnGetText(int32_t code, std::string* out) override;

  // Builds a convolver for the block's impulse (with the rename search when the file is
  // missing) and swaps it in; a failed load keeps the impulse held and puts its name and
  // path switch back into the block, and its reason reaches the user once the engine lock
  // is free. Reads the disk: never on the audio thread.
  void loadImpulse();
  // Designs both shelves from the block at the module rate.
  void setupToneFilters();

  const qelCabinetSettings& settings() const { return m_state; }
  const qelcConvolver<T, P>* impulse() const { return m_pConvolver.get(); }
  const speaker_dist<T, P>& speakerStage() const { return m_speakerDist; }
  const qelcGenfilter<T, P>& bassFilter() const { return m_bassFilter; }
  const qelcGenfilter<T, P>& trebleFilter() const { return m_trebleFilter; }
  bool downsampling() const { return m_bDownsample; }

 protected:
  using Frame::m_state;
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  std::string impulseName() const;
  // True, after logging and posting why, for a name the field cannot hold whole: more
  // than 255 characters, or a zero character.
  bool nameRefused(const std::string& name);
  // The path of the name, or of the first renamed name that exists (stored back).
  std::string findImpulsePath();
  // After a refused load: the block names the impulse that plays again (and the panel shows it).
  void keepPlayingName();
  // Whether an impulse is convolved: a convolver that holds one.
  bool impulsePlays() const;

  std::unique_ptr<qelcConvolver<T, P>> m_pConvolver;  // null before the first load
  qelcGenfilter<T, P> m_bassFilter;
  qelcGenfilter<T, P> m_trebleFilter;
  speaker_dist<T, P> m_speakerDist;
  qelImpulseReport m_report;
  qelPlayingImpulse m_playing;
  bool m_bNamePicked = false;  // set while a name set by setText loads
  bool m_bDownsample = false;  // mirror of iForceDownsampling
};

extern template class convolver<float, 0>;
extern template class convolver<double, 1>;

// Appends the record of "convolver" (category 3).
void convolver_register(std::vector<MODULE_CORE_INFO>& cores);
