#pragma once

// The module a measurement processes: a private copy of the measured module, settled on
// silence, or the module itself when its type cannot be copied. On the copy nothing of
// the live stream (a tone's tail in the filters, the supply's sag, the reverb) reaches
// the measurement, the same settings give the same curve every time, and the live module
// continues after the measurement exactly where it stopped before it.
//
// Made inside the skip bracket and under the engine lock, which keeps parameter changes
// out while the live module's record is read.

#include "framework/II_miscCoreAccess.h"

#include <cstdint>
#include <memory>

class qelMeasurementCopy {
 public:
  static constexpr int32_t kBlock = 1024;

  explicit qelMeasurementCopy(II_miscCoreAccess& core);
  qelMeasurementCopy(const qelMeasurementCopy&) = delete;
  qelMeasurementCopy& operator=(const qelMeasurementCopy&) = delete;

  II_miscCoreAccess& module() { return m_copy ? *m_copy : m_core; }
  bool isCopy() const { return m_copy != nullptr; }
  // Silent frames a fresh copy runs before it is measured: one second of its rate, in
  // whole blocks. A freshly prepared module is not at rest (coupling filters, the supply,
  // the tube stages' operating points settle first), and a mono module's second channel,
  // which the chain never runs, would otherwise bring that start into every measurement.
  static int32_t settleFrames(float rate);

 private:
  II_miscCoreAccess& m_core;
  std::unique_ptr<II_miscCoreAccess> m_copy;
};
