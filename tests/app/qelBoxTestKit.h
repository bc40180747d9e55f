#pragma once

// Both message boxes of the program under test: the plain box through the program's own
// presenter, and the skinned one on a fake main GUI's modal stack, with helpers that find
// the open plain box and the windows it is made of.

#include "app/ui/qelWxMessagePresenter.h"
#include "framework/qelMessage.h"
#include "gui/controls/qelControlTestKit.h"
#include "gui/framework/qelModalTestKit.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <functional>
#include <vector>

// The open plain box, or null.
inline wxGenericMessageDialog* qelOpenPlainBox() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<wxGenericMessageDialog*>(w); d && d->IsModal()) return d;
  return nullptr;
}

// Every window of type T below window, in the order of the window tree.
template <typename T>
void qelCollectWindows(wxWindow* window, std::vector<T*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    qelCollectWindows(child, out);
  }
}

// When the next plain box is open: runs inspect on it, then closes it.
inline void qelInspectNextPlainBox(std::function<void(wxGenericMessageDialog&)> inspect) {
  std::function<void()> attempt;
  attempt = [inspect]() {
    wxGenericMessageDialog* d = qelOpenPlainBox();
    if (d == nullptr) {
      wxTheApp->CallAfter([inspect] { qelInspectNextPlainBox(inspect); });
      return;
    }
    inspect(*d);
    d->EndModal(wxID_CANCEL);
  };
  wxTheApp->CallAfter(attempt);
}

// A shown program window holding a fake main GUI, the program's presenter installed.
class qelBoxTest : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    previous = qelMessageSetPresenter(&presenter);
    frame = new wxFrame(nullptr, wxID_ANY, "program", wxPoint(0, 0), wxSize(800, 500));
    gui = new qelFakeMainGUI(frame);
    gui->setModalStackEngine(&engine);
    frame->Show();
  }
  void TearDown() override {
    qelMessageSetPresenter(previous);
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  qelWxMessagePresenter presenter;
  qelMessagePresenter* previous = nullptr;
  wxFrame* frame = nullptr;
  qelFakeMainGUI* gui = nullptr;
  qelPanelEngine engine;
};
