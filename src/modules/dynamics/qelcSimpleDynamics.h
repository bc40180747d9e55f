#pragma once

// The simple compressor and the limiter: one smoothed peak detector and tabulated
// soft-knee gain law per channel, a make-up gain and a gain-reduction reading. A policy
// gives what differs: type name, defaults, the volume code and how the make-up gain
// follows the volume.

#include "dsp/misc/qelcSimpleCompressor.h"
#include "engine/qelParamCodes.h"
#include "modules/dynamics/qelSimpleDynamicsSettings.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <vector>

template <typename T, int P, typename Policy>
class qelcSimpleDynamics : public qelcModelFrame<T, P, Policy> {
  using Frame = qelcModelFrame<T, P, Policy>;

 public:
  using Block = typename Frame::Block;

  explicit qelcSimpleDynamics(II_miscEngineServices& engine);

  void OnPrepare() override;

  const qelSimpleDynamicsSettings& settings() { return this->state(); }
  const qelcSimpleCompressor<T, P>& gainComputer(int c) const { return m_compressor[c]; }
  T makeupGain() const { return m_makeupGain; }

  // Rebuilds both gain tables from the block without clearing the envelopes. Allocates on
  // the first build only; the engine lock is held while the audio thread waits for it.
  void rebuildTables();

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The gain-reduction reading: written, yet answered as not handled.
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // The make-up gain after a change of threshold, compression or volume.
  void refreshMakeup();

  T m_makeupGain = T(1);
  qelcSimpleCompressor<T, P> m_compressor[2];
};

// The compressor: the make-up gain holds a steady 0.125 at 0.125 times the volume factor.
struct qelCompressorSimplePolicy {
  using State = qelSimpleDynamicsSettings;
  static constexpr const char* kTypeName = "compressor_simple";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr float kThresholdDb = -48.0f;
  static constexpr float kCompression = 500.0f;
  static constexpr float kAttackMs = 100.0f;
  static constexpr int32_t kCodeVolume = qelParamCode::kEffectOutput;
  static constexpr bool kMakeupOverTableGain = true;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

// The limiter: a high, hard knee and the plain volume factor as make-up gain.
struct qelLimiterPolicy {
  using State = qelSimpleDynamicsSettings;
  static constexpr const char* kTypeName = "limiter";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr float kThresholdDb = -16.0f;
  static constexpr float kCompression = 5000.0f;
  static constexpr float kAttackMs = 50.0f;
  static constexpr int32_t kCodeVolume = qelParamCode::kOutputLevel2;
  static constexpr bool kMakeupOverTableGain = false;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
using compressor_simple = qelcSimpleDynamics<T, P, qelCompressorSimplePolicy>;
template <typename T, int P>
using limiter = qelcSimpleDynamics<T, P, qelLimiterPolicy>;

extern template class qelcSimpleDynamics<float, 0, qelCompressorSimplePolicy>;
extern template class qelcSimpleDynamics<double, 1, qelCompressorSimplePolicy>;
extern template class qelcSimpleDynamics<float, 0, qelLimiterPolicy>;
extern template class qelcSimpleDynamics<double, 1, qelLimiterPolicy>;

// Append the records of "compressor_simple" and "limiter" (category 5).
void compressor_simple_register(std::vector<MODULE_CORE_INFO>& cores);
void limiter_register(std::vector<MODULE_CORE_INFO>& cores);
