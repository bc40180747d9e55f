#pragma once

// The chain module that runs one VST 2 plug-in: it keeps which plug-in, its program
// state and the two levels in its stored block, loads the plug-in when it is prepared,
// runs it in place between the input and output gains (in the double engine at the
// host rate, between its own down- and up-sampling), and queues MIDI for it.

#include "framework/qelAlignedBuffer.h"
#include "framework/qelModuleCategory.h"
#include "modules/qelcModelFrame.h"
#include "modules/vsthost/qelVSTHostSettings.h"
#include "modules/vsthost/qelVSThost.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct qelVSTHostTraits {
  using State = qelVSTHostSettings;
  static constexpr const char* kTypeName = "vsthost";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
};

template <typename T, int P>
class vsthost : public qelcModelFrame<T, P, qelVSTHostTraits> {
  using Frame = qelcModelFrame<T, P, qelVSTHostTraits>;

 public:
  using Block = typename Frame::Block;
  // The longest host-rate slice the plug-in is handed; longer blocks go in slices.
  static constexpr int32_t kMaxPluginFrames = 8192;
  // A block of 10722 bytes (an older layout) is read as the 10452 it begins with.
  static constexpr int32_t kOlderBlockSize = 10722;

  explicit vsthost(II_miscEngineServices& engine);
  ~vsthost() override;

  // Message boxes of loading and capture wait until the engine lock is released.
  void prepare() override;
  // The editor key opens or closes a window, and writes the chain before: without the
  // engine lock, which the audio thread takes every block (the plug-in is asked on the
  // GUI thread while it plays, and only that thread changes the chain). Every other code
  // as the frame sets it.
  int32_t setBool(int32_t code, bool value) override;
  std::vector<uint8_t> getPreset(int32_t version) override;
  // A second instance of the plug-in is not made for a measurement: the plug-in's own
  // state is not in the record, and loading it again has effects of its own.
  std::unique_ptr<II_miscCoreAccess> createMeasurementCopy() override { return nullptr; }

  void OnPrepare() override;
  void OnMidiMessage(int32_t status, int32_t data1, int32_t data2) override;
  int32_t OnSetPreset(const uint8_t* data, int32_t size) override;
  bool isChunkSizeAccepted(int32_t n) override;
  std::vector<uint8_t> OnGetPreset() override;
  // The plug-in's own state, asked for and compressed before the engine's lock.
  void stageCapture() override;
  // The frame's answer, but every code answers 0 to a set, the levels too.
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override;
  int32_t OnGetText(int32_t code, std::string* out) override;

  // For tests.
  qelVSThost& host() { return m_VSThost; }
  T inputGain() const { return m_inputGain; }
  T outputGain() const { return m_outputGain; }
  bool hasPendingData() const { return m_pendingData.has_value(); }
  bool keepsReadBlock() const { return m_keptBlock.has_value(); }
  const std::vector<uint8_t>& pendingData() const { return *m_pendingData; }
  bool autoScanVSTs() const { return m_bAutoScanVSTs; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  // The levels; the plug-in's codes are the module's own.
  std::span<const qelParamRow> ownParamRows() const override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // The block's state as it may be handed on; false (state dropped) when it does not fit.
  bool stateFits();
  // What the plug-in gives for the record: its state (compressed where that is smaller), or
  // its parameter values; asked for while it plays.
  struct Staged {
    uint32_t uniqueID = 0;
    std::string name;
    std::vector<uint8_t> stored;
    int32_t size = 0;  // of the state as stored, or of the values
    int32_t paramCount = 0;
    bool compressed = false;
  };
  Staged askPluginState();
  void capture();
  // A loaded plug-in describes the block from now on.
  void dropKeptBlockOnceLoaded();
  // The record as read back into the state (its levels, its pending plug-in state); the
  // loaded plug-in describes the record from then on.
  void restoreKeptRecord();
  // The restored state and the levels to the loaded plug-in.
  void handStateToPlugin();
  // Without the plug-in: unity gains; the levels kept for it stay shown (0 dB without).
  void levelsWithoutPlugin();
  // After a choice in the plug-in manager: the plug-in the kept record names opens with
  // that record; any other plug-in starts afresh.
  void adoptChosenPlugin();
  void processHostRate(Block block, int32_t frames, int32_t channels);
  void processFourTimesRate(Block block, int32_t frames, int32_t channels);
  double* resampleState();

  qelAlignedBuffer<float> m_floatBuffers[2];
  std::optional<std::vector<uint8_t>> m_pendingData;  // state restored, not yet handed to the plug-in
  // The block as read, while the plug-in it names is not loaded: saved back unchanged, so
  // a plug-in missing at one start is still in the chain when it is installed again.
  std::optional<std::vector<uint8_t>> m_keptBlock;
  // What stageCapture asked of the plug-in, for the capture that follows it.
  std::optional<Staged> m_staged;
  bool m_bStagedTaken = false;  // a capture took it already
  // The plug-in and state size the last too-large capture logged: captures come every few
  // seconds, and the log tells each plug-in's size once.
  struct Oversize {
    uint32_t uniqueID = 0;
    std::string name;
    int32_t size = 0;
    bool operator==(const Oversize&) const = default;
  };
  std::optional<Oversize> m_loggedOversize;
  int32_t m_iProgramQuery = -1;
  bool m_bAutoScanVSTs = true;
  qelVSThost m_VSThost;
  T m_inputGain = 1;
  T m_outputGain = 1;
};

extern template class vsthost<float, 0>;
extern template class vsthost<double, 1>;

// Appends the record of "vsthost" (category 1, "Effects").
void vsthost_register(std::vector<MODULE_CORE_INFO>& cores);
