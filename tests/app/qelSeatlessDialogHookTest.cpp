// Modal dialogs on a display without a pointer: the toolkit would end the process while
// it opens one (it lets go of a pointer that is not there), so they are answered Cancel
// without being shown. With a pointer they are shown and answered as always.

#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelProgramHooks.h"
#include "app/ui/qelSeatlessDialogHook.h"
#include "gui/input/qelInputState.h"
#include "gui/qelWxTestApp.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <memory>

namespace {

class ScriptedPointer : public qelInputState {
 public:
  explicit ScriptedPointer(bool present) : m_bPresent(present) {}
  bool hasPointer() const override { return m_bPresent; }

 private:
  bool m_bPresent;
};

// A display whose pointer is scripted: there or not.
struct ScriptedDisplay : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(qelStartWxForTests()); }
  void TearDown() override {
    if (scripted) qelInputState::install(previous);
  }
  void pointer(bool present) {
    scripted = std::make_unique<ScriptedPointer>(present);
    previous = qelInputState::install(scripted.get());
  }
  std::unique_ptr<ScriptedPointer> scripted;
  qelInputState* previous = nullptr;
};

struct SeatlessDialogs : ScriptedDisplay {
  void SetUp() override {
    ScriptedDisplay::SetUp();
    hook.Register();
  }
  void TearDown() override {
    hook.Unregister();
    ScriptedDisplay::TearDown();
  }
  qelSeatlessDialogHook hook;
};

// A dialog that, should it ever be shown, ends itself with the answer 7 once it is up, so
// that a dialog shown by mistake fails the test instead of waiting for a click.
// The toolkit may still report the showing after the dialog's owner has gone: the
// handlers hold only the dialog and a shared count.
struct SelfEndingDialog {
  explicit SelfEndingDialog(const char* title) : dialog(new wxDialog(nullptr, wxID_ANY, title)) {
    wxDialog* d = dialog;
    dialog->Bind(wxEVT_SHOW, [d, count = m_pShown](wxShowEvent& event) {
      event.Skip();
      if (!event.IsShown()) return;
      ++*count;
      d->CallAfter([d] {
        if (d->IsModal()) d->EndModal(7);
      });
    });
  }
  ~SelfEndingDialog() { dialog->Destroy(); }
  int shown() const { return *m_pShown; }
  wxDialog* dialog;

 private:
  std::shared_ptr<int> m_pShown = std::make_shared<int>(0);
};

TEST_F(SeatlessDialogs, WithoutAPointerEveryModalDialogIsAnsweredCancelUnseen) {
  pointer(false);
  {
    SelfEndingDialog d("Audio devices");
    ASSERT_EQ(d.dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(d.shown(), 0);
  }
  // The toolkit's own box takes another way in; it is tried only once the dialog above
  // was answered unseen, as a box that is shown would wait for a click.
  wxMessageDialog box(nullptr, "Delete the bank?", "Tessaron Jyx", wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(box.ShowModal(), wxID_CANCEL);
}

TEST_F(SeatlessDialogs, WithAPointerTheDialogIsShownAndAnsweredAsAlways) {
  pointer(true);
  SelfEndingDialog d("Audio devices");
  EXPECT_EQ(d.dialog->ShowModal(), 7);
  EXPECT_EQ(d.shown(), 1);
}

using SeatlessProgram = ScriptedDisplay;

TEST_F(SeatlessProgram, TheProgramsStartUpAnswersDialogsUnseenUntilItsHooksGo) {
  pointer(false);
  qelFormatWrapperLive wrapper;
  {
    qelProgramHooks hooks(wrapper);
    SelfEndingDialog d("Audio devices");
    EXPECT_EQ(d.dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(d.shown(), 0);
  }
  SelfEndingDialog d("Audio devices");
  EXPECT_EQ(d.dialog->ShowModal(), 7);
  EXPECT_EQ(d.shown(), 1);
}

}  // namespace
