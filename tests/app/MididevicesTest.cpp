// The MIDI devices dialog: it lists the inputs ("(no device)" when there is none), a
// choice is kept when made, and Escape ends it like Done.

#include "app/dialogs/Mididevices.h"
#include "gui/qelWxTestApp.h"
#include "qelFakeMidiInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>

namespace {

struct MididevicesDialog : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(qelStartWxForTests());
    library.devices = {{"Out only", "ALSA", false, true}, {"Keys", "ALSA", true, false}, {"Pedal", "ALSA", true, false}};
    dialog = new Mididevices(nullptr, 10000, "MIDI devices", wxDefaultPosition, wxSize(300, 16));
    dialog->setValue(&input, library);
  }
  void TearDown() override {
    if (dialog) dialog->Destroy();
  }
  wxChoice* choice() { return dynamic_cast<wxChoice*>(dialog->FindWindow(10002)); }
  // Escape from inside the dialog while it runs; 99 when Escape left it open.
  int escapeFrom(wxWindow* focus) {
    wxTheApp->CallAfter([this, focus] {
      wxKeyEvent escape(wxEVT_CHAR_HOOK);
      escape.m_keyCode = WXK_ESCAPE;
      escape.SetEventObject(focus);
      focus->GetEventHandler()->ProcessEvent(escape);
      if (dialog->IsModal()) dialog->EndModal(99);
    });
    return dialog->ShowModal();
  }
  qelFakeMidiInput library;
  int32_t input = 2;
  Mididevices* dialog = nullptr;
};

TEST_F(MididevicesDialog, ListsTheInputsWithTheStoredOneSelected) {
  ASSERT_NE(choice(), nullptr);
  ASSERT_EQ(choice()->GetCount(), 2u);
  EXPECT_EQ(choice()->GetString(0), "Keys");
  EXPECT_EQ(choice()->GetStringSelection(), "Pedal");
}

TEST_F(MididevicesDialog, EscapeEndsTheDialogLikeDoneAndKeepsTheChoice) {
  EXPECT_EQ(escapeFrom(dialog), 0);
  EXPECT_EQ(input, 2) << "nothing chosen, nothing changed";
  choice()->SetSelection(0);
  wxCommandEvent chosen(wxEVT_CHOICE, 10002);
  chosen.SetEventObject(choice());
  choice()->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(escapeFrom(choice()), 0) << "from the list, where the focus is";
  EXPECT_EQ(input, 1);
}

// What the box shows for the inputs present: their names, or "(no device)" as the audio
// devices dialog shows it, greyed, never a blank box; the stored value stays until the user
// picks an input.
TEST_F(MididevicesDialog, ShowsNoDeviceWhenThereIsNoInput) {
  struct Row {
    const char* what;
    std::vector<qelMidiDeviceInfo> devices;
    std::vector<wxString> shown;
    bool enabled;
  };
  const Row rows[] = {
      {"no device at all", {}, {"(no device)"}, false},
      {"outputs only", {{"Synth", "ALSA", false, true}}, {"(no device)"}, false},
      {"one input", {{"Synth", "ALSA", false, true}, {"Keys", "ALSA", true, false}}, {"Keys"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    library.devices = row.devices;
    input = 1;
    dialog->setValue(&input, library);
    ASSERT_EQ(choice()->GetCount(), row.shown.size());
    for (size_t i = 0; i < row.shown.size(); ++i) EXPECT_EQ(choice()->GetString(static_cast<unsigned>(i)), row.shown[i]);
    EXPECT_EQ(choice()->GetStringSelection(), row.shown[0]);
    EXPECT_EQ(choice()->IsEnabled(), row.enabled);
    wxCommandEvent chosen(wxEVT_CHOICE, 10002);
    chosen.SetEventObject(choice());
    choice()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(input, 1) << "the stored input stays (or is the one shown)";
  }
}

}  // namespace
