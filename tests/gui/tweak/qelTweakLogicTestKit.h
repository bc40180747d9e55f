#pragma once

// What the editor logic tests share: the test view, scripted keys (Ctrl up unless a
// test presses it), the log recorder, and a module whose engine lock counts its holds.

#include "framework/qelcModuleCore.h"
#include "gui/controls/qelControlTestKit.h"
#include "gui/controls/qelSafeFormat.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTweakTestView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

// How many records of the number checks a log holds.
inline int qelCheckRecords(const qelTestLogRecorder& log) {
  int n = 0;
  for (const char* text : {"Number was denormal", "Number was not finite", "Number was NAN"})
    n += log.count(QEL_LOG_BUG, text);
  return n;
}

// A module that does nothing but count how often its engine lock was taken.
class qelTestCoreAccess : public qelcModuleCore<float, 0> {
 public:
  explicit qelTestCoreAccess(qelTestEngine& engine) : qelcModuleCore<float, 0>(engine), m_engine(engine) {}
  const char* getTypeName() override { return "test_tweak"; }
  int32_t getCategory() override { return 6; }
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof m_block); }
  int32_t OnSetPreset(const uint8_t*, int32_t) override { return 1; }
  // Holds taken through this module so far.
  int holds() const { return m_engine.lockCount; }

 private:
  qelTestEngine& m_engine;
  int32_t m_block = 0;
};

// A slider read-out as the slider draws it.
inline std::string qelReadout(const std::string& format, float value) {
  return qelSafeFormat(wxString::FromUTF8(format), value).ToStdString();
}
