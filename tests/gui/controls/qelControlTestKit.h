#pragma once

// Shared pieces of the control tests: scripted input state, a recording gesture
// listener, a tiny generated skin with exact colours, and a frame to host controls.

#include "framework/qelAppPaths.h"
#include "framework/qelControlCallback.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "../qelWxTestApp.h"
#include "support/qelTestDataDir.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Ctrl, Shift, the pointer and the clock as a test sets them; installed while it lives.
class qelScriptedInput : public qelInputState {
 public:
  qelScriptedInput() : m_previous(qelInputState::install(this)) {}
  ~qelScriptedInput() override { qelInputState::install(m_previous); }
  bool isKeyDown(wxKeyCode key) const override {
    return (key == WXK_CONTROL && ctrl) || (key == WXK_SHIFT && shift);
  }
  bool hasPointer() const override { return pointerPresent; }
  // Without a pointer the last position stays scripted: code that asks anyway sees it.
  wxPoint pointerOnScreen() const override { return pointer; }
  int64_t nowMs() const override { return now; }

  bool ctrl = false;
  bool shift = false;
  bool pointerPresent = true;
  wxPoint pointer{-1000, -1000};
  int64_t now = 0;

 private:
  qelInputState* m_previous;
};

// Records the gesture calls in order: "begin", "end", "move".
class qelRecordingCallback : public qelControlCallback {
 public:
  void OnControlMouseDown() override { calls.push_back("begin"); }
  void OnControlMouseUp() override { calls.push_back("end"); }
  void OnControlMotion() override { calls.push_back("move"); }
  std::vector<std::string> calls;
};

// Points the data directory at the test's own and writes skin images into it.
inline void qelUseTestDataDir() {
  qelSetInstallationDir(qelTestDataDir());
  qelSetDataDir("");
}

// Writes a w x h image of one colour to the data directory's relative path.
inline void qelWriteSkinImage(const std::string& relative, int w, int h, wxColour colour, uint8_t alpha = 255) {
  qelEnsureImageHandlers();
  qelBitmap image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, colour.Red(), colour.Green(), colour.Blue(), alpha);
  const wxString path = wxString::FromUTF8(qelDataDir() + "/" + relative);
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  ASSERT_TRUE(image.toImage().SaveFile(path, wxBITMAP_TYPE_PNG)) << relative;
}

// Writes an image given pixel by pixel (for strips and faces).
inline void qelWriteSkinBitmap(const std::string& relative, const qelBitmap& image) {
  qelEnsureImageHandlers();
  const wxString path = wxString::FromUTF8(qelDataDir() + "/" + relative);
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  ASSERT_TRUE(image.toImage().SaveFile(path, wxBITMAP_TYPE_PNG)) << relative;
}

// Tests of controls without a window still need the GUI library (fonts) started.
class qelWxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelUseTestDataDir();
  }
};

// A shown frame with one panel of the given size that hosts the controls under test.
class qelControlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelUseTestDataDir();
    frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(800, 300));
    // A frame stretches a lone child: the panel of fixed width sits inside one.
    auto* root = new wxPanel(frame);
    panel = new wxPanel(root, wxID_ANY, wxPoint(0, 0), wxSize(750, 256));
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    flushEvents();
  }
  // Runs the posted events (clicks, menu commands) and idle-time destruction.
  static void flushEvents() {
    if (!wxTheApp) return;
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};
