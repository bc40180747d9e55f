/*
 * Runs the audio devices dialog on ALSA test devices through PortAudio and checks what it selects,
 * writes back and how it lays itself out. The tests hand setValues pointers to the fixture's five
 * numbers, so what the dialog decides can be read from those fields. Controls are found by window
 * id: 10001 is the technology, 10002 the input, 10003 the other device list, 10007 the rate, 10006
 * the note and 10004 Done.
 */
#include "app/dialogs/Audiodevices.h"
#include "framework/qelDataFolderCheck.h"
#include "gui/qelWxTestApp.h"
#include "support/qelAlsaTestDevices.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct DialogFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(qelStartWxForTests());
    devices = std::make_unique<qelAlsaTestDevices>(std::vector<int16_t>(2048, 0));
    // PortAudio lists the devices while it initialises, so the test devices have to be in place
    // before this call.
    ASSERT_EQ(Pa_Initialize(), paNoError);
    dialog = new Audiodevices(nullptr, 10000, "Audio devices", wxDefaultPosition, wxSize(300, 16));
  }
  void TearDown() override {
    // The dialog is still null when an assertion ended SetUp early. The test devices are released
    // with the fixture, after PortAudio has shut down.
    if (dialog) dialog->Destroy();
    Pa_Terminate();
  }
  wxChoice* choice(int id) { return dynamic_cast<wxChoice*>(dialog->FindWindow(id)); }
  std::unique_ptr<qelAlsaTestDevices> devices;
  Audiodevices* dialog = nullptr;
  // Technology 8 is the one the dialog shows as "ALSA"; -1 means that no device is stored yet.
  int32_t technology = 8, in = -1, out = -1, rate = 44100, multiplier = 4;
};

TEST_F(DialogFixture, AFirstRunSelectsAndWritesTheFirstDevices) {
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "Please choose.");
  ASSERT_NE(choice(10002), nullptr);
  ASSERT_GT(choice(10002)->GetCount(), 0u);
  EXPECT_EQ(choice(10002)->GetSelection(), 0);
  // setValues writes the selected devices through the pointers at once, before the dialog is ever
  // shown.
  EXPECT_NE(in, -1);
  EXPECT_NE(out, -1);
  EXPECT_EQ(choice(10001)->GetStringSelection(), "ALSA");
  EXPECT_EQ(choice(10007)->GetStringSelection(), "44100 Hz");
  EXPECT_EQ(choice(10007)->GetString(2), "48000 Hz");
  EXPECT_FALSE(dialog->FindWindow(10008)->IsShown()) << "no server's rate to tell without JACK";
  EXPECT_FALSE(dynamic_cast<wxButton*>(dialog->FindWindow(10005))->IsEnabled());
}

// However long the note over the choices (a data folder that cannot be written names
// the folder and the reason), the dialog keeps about its width and Done its corner.
TEST_F(DialogFixture, ALongNoteKeepsTheDialogNarrowAndDoneInItsCorner) {
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "");
  // The width with an empty note is the measure for the long one below.
  const int plainWidth = dialog->GetClientSize().GetWidth();
  dialog->setValues(&technology, &in, &out, &rate, &multiplier,
                    "This choice will not be kept for the next start: the data folder "
                    "/home/someone/.local/share/tessaron-jyx cannot be written (Read-only file system).");
  const wxSize client = dialog->GetClientSize();
  EXPECT_LE(client.GetWidth(), plainWidth + 40);
  const wxRect done = dialog->FindWindow(10004)->GetRect();
  // GetRight is the last pixel inside the rectangle, hence the + 1: in a client area 400 wide,
  // Done's right is 389.
  EXPECT_EQ(done.GetRight() + 1, client.GetWidth() - 10) << "Done sits 10 px from the right edge";
  EXPECT_GT(dialog->FindWindow(10006)->GetSize().GetHeight(), done.GetHeight()) << "the note wraps";
}

// A data folder's path wider than the choices stays whole on a line of its own: the
// dialog grows to it. One wider than the screen breaks between its folders, and the dialog
// stays within the screen.
TEST_F(DialogFixture, ALongPathStaysWholeOnItsLineAndTheDialogGrowsToItWithinTheScreen) {
  const int screen = wxDisplay(0u).GetClientArea().GetWidth();
  auto* header = dynamic_cast<wxStaticText*>(dialog->FindWindow(10006));
  ASSERT_NE(header, nullptr);
  // Three folders make a path of 98 characters, forty one of 1164, to meet both the growing and
  // the breaking.
  for (const int folders : {3, 40}) {
    std::string path = "/media/someone";
    for (int i = 0; i < folders; ++i) {
      path += "/a-folder-with-a-long-name-";
      path += std::to_string(i);
    }
    SCOPED_TRACE(path);
    const std::string note = qelDataFolderCheck::notKeptNote(
        path, {qelDataFolderCheck::Trouble::CannotWrite, "Read-only file system"});
    dialog->setValues(&technology, &in, &out, &rate, &multiplier, note);
    const wxString label = header->GetLabel();
    const int pathWidth = header->GetTextExtent(wxString::FromUTF8(path)).GetWidth();
    std::vector<std::string> lines;
    // The '\0' turns off wxSplit's escape character, so a backslash in the text could not hide a
    // line break.
    for (const wxString& line : wxSplit(label, '\n', '\0')) lines.push_back(line.utf8_string());
    // A break may replace a space or fall inside the path, so breaks and spaces are removed before
    // comparing. What remains shows that no character was lost, added or moved.
    wxString words = label;
    words.Replace("\n", " ");
    words.Replace(" ", "");
    wxString given = wxString::FromUTF8(note);
    given.Replace(" ", "");
    EXPECT_EQ(words, given) << "every word shown, in order";
    EXPECT_LE(dialog->GetSize().GetWidth(), screen);
    const wxRect done = dialog->FindWindow(10004)->GetRect();
    EXPECT_EQ(done.GetRight() + 1, dialog->GetClientSize().GetWidth() - 10) << "Done keeps its corner";
    // The measured width, not the number of folders, picks the branch, as fonts and screens
    // differ. The 100 px are room for what the dialog adds around the text.
    if (pathWidth < screen - 100) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), path), lines.end()) << label;
      EXPECT_GE(header->GetSize().GetWidth(), pathWidth);
      EXPECT_GT(dialog->GetClientSize().GetWidth(), pathWidth);
    } else {
      EXPECT_GT(lines.size(), 5u) << "broken between its folders";
      for (const std::string& line : lines)
        EXPECT_LE(header->GetTextExtent(wxString::FromUTF8(line)).GetWidth(), screen) << line;
    }
  }
}

TEST_F(DialogFixture, EscapeEndsTheDialogLikeDone) {
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "");
  // ShowModal blocks, so the key press is queued first and delivered by the dialog's own event
  // loop.
  wxTheApp->CallAfter([this] {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(escape);
    if (dialog->IsModal()) dialog->EndModal(99);  // Escape did nothing
  });
  // Escape handled gives 0. The 99 of the fallback makes a failure show here instead of leaving
  // the test waiting in the loop.
  EXPECT_EQ(dialog->ShowModal(), 0);
}

TEST_F(DialogFixture, AStoredDeviceIsSelected) {
  // The index depends on what PortAudio finds on the machine, so the device is looked up by name;
  // without a match it stays -1 and the assertion below stops the test.
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i)
    if (std::string(Pa_GetDeviceInfo(i)->name) == qelAlsaTestDevices::kCaptureName) in = i;
  ASSERT_GE(in, 0);
  const int32_t stored = in;
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "");
  EXPECT_EQ(in, stored);
  EXPECT_EQ(choice(10002)->GetStringSelection(), qelAlsaTestDevices::kCaptureName);
}

TEST_F(DialogFixture, ARateOutsideTheListStaysUnselectedAndUnchanged) {
  rate = 22050;
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "");
  // No entry fits 22050, and the dialog must not fall back to a listed rate, which would overwrite
  // the stored one.
  EXPECT_EQ(choice(10007)->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(rate, 22050);
}

TEST_F(DialogFixture, ATechnologyNotOfferedLeavesEverythingAsItWas) {
  technology = 3;
  in = 5;
  // The two values differ, so a mix-up of input and output would fail the last checks.
  out = 6;
  dialog->setValues(&technology, &in, &out, &rate, &multiplier, "");
  EXPECT_EQ(choice(10001)->GetSelection(), wxNOT_FOUND);
  // Both lists hold one greyed entry that stands for no device, so its position must not be
  // written back as an index.
  for (int id : {10002, 10003}) {
    ASSERT_EQ(choice(id)->GetCount(), 1u);
    EXPECT_EQ(choice(id)->GetString(0), "(no device)");
    EXPECT_FALSE(choice(id)->IsEnabled());
  }
  EXPECT_EQ(in, 5);
  EXPECT_EQ(out, 6);
}

}  // namespace
