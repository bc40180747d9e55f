#pragma once

// What the editor logic tests share: the test view, scripted keys (Ctrl up unless a
// test presses it), the log recorder, and a module that counts its engine lock holds.

#include "gui/controls/qelControlTestKit.h"
#include "gui/controls/qelSafeFormat.h"
#include "support/qelCountingModule.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTweakTestView.h"

#include <wx/frame.h>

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

// A shown frame the editors open over.
class qelTweakFrameTest : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "tweak", wxPoint(0, 0), wxSize(800, 500));
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  wxFrame* frame = nullptr;
};

// A slider read-out as the slider draws it.
inline std::string qelReadout(const std::string& format, float value) {
  return qelSafeFormat(wxString::FromUTF8(format), value).ToStdString();
}
