// The options dialog: what it shows for stored options, what "Done" writes, that
// closing (close box or Escape) writes nothing, and that every write is checked.

#include "../controls/qelControlTestKit.h"
#include "app/qelRecordingEngine.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelTextFile.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/options/Kelooptions.h"
#include "gui/framework/options/qelOptionsModel.h"
#include "gui/qelShippedSkin.h"
#include "support/qelPointerLock.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/radiobut.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// Options kept in the real "options.ini" of the test's data directory.
class OptionsEngine : public qelRecordingEngine {
 public:
  qelTextFile* openOptionsFile(bool forWriting) override { return qelOptionsStore::open(forWriting); }
  void closeOptionsFile(qelTextFile* file) override { qelOptionsStore::close(file); }
  int32_t getOptionInt(qelTextFile* f, const std::string& k, int32_t d) override { return qelOptionsStore::getInt(f, k, d); }
  bool getOptionBool(qelTextFile* f, const std::string& k, bool d) override { return qelOptionsStore::getBool(f, k, d); }
  void putOptionInt(qelTextFile* f, const std::string& k, int32_t v) override {
    if (!dropWrites) qelOptionsStore::putInt(f, k, v);
  }
  void putOptionBool(qelTextFile* f, const std::string& k, bool v) override {
    if (!dropWrites) qelOptionsStore::putBool(f, k, v);
  }
  int32_t readGUIOptions() override {
    ++guiOptionReads;
    return 0;
  }
  bool dropWrites = false;  // a disk that takes nothing
  int guiOptionReads = 0;
};

std::string stored(const std::string& key) {
  qelTextFile* file = qelOptionsStore::open(false);
  const std::string value = qelOptionsStore::getString(file, key, "<missing>");
  qelOptionsStore::close(file);
  return value;
}

void store(const std::string& key, const std::string& value) {
  qelTextFile* file = qelOptionsStore::open(true);
  qelOptionsStore::putString(file, key, value);
  qelOptionsStore::close(file);
}

class OptionsDialog : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    dialog = new Kelooptions(nullptr, Kelooptions::kDialogId);
  }
  void TearDown() override {
    delete dialog;
    qelWxTest::TearDown();
  }
  void click(wxWindow* control, wxEventType type, bool value) {
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) box->SetValue(value);
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) radio->SetValue(value);
    wxCommandEvent event(type, control->GetId());
    event.SetInt(value ? 1 : 0);
    dialog->GetEventHandler()->ProcessEvent(event);
  }
  void done() { click(dialog->FindWindow(Kelooptions::kDoneId), wxEVT_BUTTON, false); }

  OptionsEngine engine;
  Kelooptions* dialog = nullptr;
  qelTestMessagePresenter boxes;
};

TEST_F(OptionsDialog, AutoHeightShowsTheDisabledSliderAtEight) {
  store("unit_height", "0");
  dialog->setPlugin(&engine);
  EXPECT_TRUE(dialog->m_pAutoStretch->GetValue());
  EXPECT_FALSE(dialog->m_pModuleHeight->IsThisEnabled());
  EXPECT_EQ(dialog->m_pModuleHeight->getValue(), 8.0f);
  click(dialog->m_pAutoStretch, wxEVT_CHECKBOX, false);
  EXPECT_TRUE(dialog->m_pModuleHeight->IsThisEnabled());
  done();
  EXPECT_EQ(stored("unit_height"), "8");
  EXPECT_TRUE(boxes.shown.empty()) << "a verified write without the log note shows nothing";
}

// The window stretches for a row count below 0 as it does for 0, and the dialog says so.
TEST_F(OptionsDialog, ARowCountBelowZeroShowsAsAutoHeight) {
  store("unit_height", "-4");
  dialog->setPlugin(&engine);
  EXPECT_TRUE(dialog->m_pAutoStretch->GetValue());
  EXPECT_FALSE(dialog->m_pModuleHeight->IsThisEnabled());
  done();
  EXPECT_EQ(stored("unit_height"), "0");
  EXPECT_TRUE(boxes.shown.empty()) << "the write reads back as made";
}

TEST_F(OptionsDialog, StoredHeightAndAutoStretchOnDone) {
  store("unit_height", "5");
  store("enable automation", "2");
  dialog->setPlugin(&engine);
  EXPECT_FALSE(dialog->m_pAutoStretch->GetValue());
  EXPECT_TRUE(dialog->m_pModuleHeight->IsThisEnabled());
  EXPECT_EQ(dialog->m_pModuleHeight->getValue(), 5.0f);
  EXPECT_FALSE(dialog->m_pAutomation->GetValue()) << "only 1 switches automation on";
  EXPECT_TRUE(dialog->m_pDefaultCabinet->GetValue()) << "missing key: default on";
  EXPECT_TRUE(dialog->m_pRealTime->GetValue());
  click(dialog->m_pAutoStretch, wxEVT_CHECKBOX, true);
  click(dialog->m_pMixDown, wxEVT_RADIOBUTTON, true);
  done();
  EXPECT_EQ(stored("unit_height"), "0");
  EXPECT_EQ(stored("enable automation"), "0");
  EXPECT_EQ(stored("qualitymode"), "true");
  EXPECT_EQ(stored("auto select cabs"), "true");
  EXPECT_EQ(stored("log once"), "false");
}

// A drag of the module height stops on whole rows: the slider, its tip and what Done
// stores agree, and clicking any other box first keeps the dragged height.
TEST_F(OptionsDialog, TheDraggedHeightIsWhatIsShownAndStored) {
  const struct {
    float dragged;
    int clicked;  // the box clicked between the drag and Done; 0: none
    const char* rows;
  } cases[] = {{4.96f, Kelooptions::kAutomationId, "5"},  {4.96f, Kelooptions::kMixDownId, "5"},
               {4.4f, Kelooptions::kDefaultCabinetId, "4"}, {15.6f, Kelooptions::kLogOnceId, "16"},
               {2.2f, 0, "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dragged);
    store("unit_height", "8");
    delete dialog;
    dialog = new Kelooptions(nullptr, Kelooptions::kDialogId);
    dialog->setPlugin(&engine);
    qelSlider* slider = dialog->m_pModuleHeight;
    // What a drag of the thumb does: the slider takes the pointer's value and reports it.
    slider->setValue(c.dragged);
    wxScrollEvent moved = slider->thumbTrackEvent(c.dragged);
    slider->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(wxString::Format("%g", slider->getValue()), c.rows);
    EXPECT_EQ(slider->tipText(), c.rows);
    if (c.clicked == Kelooptions::kMixDownId) click(dialog->m_pMixDown, wxEVT_RADIOBUTTON, true);
    else if (c.clicked != 0) {
      auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(c.clicked));
      ASSERT_NE(box, nullptr);
      click(box, wxEVT_CHECKBOX, !box->GetValue());
    }
    EXPECT_EQ(wxString::Format("%g", slider->getValue()), c.rows) << "the other box leaves the height as dragged";
    done();
    EXPECT_EQ(stored("unit_height"), c.rows);
  }
}

// Ticking "Auto stretch height" and unticking it again brings back the dragged height.
TEST_F(OptionsDialog, AutoStretchOffAgainKeepsTheDraggedHeight) {
  store("unit_height", "8");
  dialog->setPlugin(&engine);
  qelSlider* slider = dialog->m_pModuleHeight;
  slider->setValue(11.7f);
  wxScrollEvent moved = slider->thumbTrackEvent(11.7f);
  slider->GetEventHandler()->ProcessEvent(moved);
  click(dialog->m_pAutoStretch, wxEVT_CHECKBOX, true);
  EXPECT_FALSE(slider->IsThisEnabled());
  click(dialog->m_pAutoStretch, wxEVT_CHECKBOX, false);
  EXPECT_EQ(slider->getValue(), 12.0f);
  done();
  EXPECT_EQ(stored("unit_height"), "12");
}

TEST_F(OptionsDialog, ClosingWritesNothing) {
  dialog->setPlugin(&engine);
  click(dialog->m_pLogOnce, wxEVT_CHECKBOX, true);
  wxTheApp->CallAfter([this]() { dialog->Close(); });
  dialog->ShowModal();
  EXPECT_EQ(stored("log once"), "<missing>");
  EXPECT_TRUE(boxes.shown.empty());
}

// Escape, wherever the focus is in the dialog, closes it as the close box does.
TEST_F(OptionsDialog, EscapeClosesLikeTheCloseBoxFromAnyControl) {
  dialog->setPlugin(&engine);
  click(dialog->m_pLogOnce, wxEVT_CHECKBOX, true);
  for (wxWindow* focus : std::initializer_list<wxWindow*>{dialog->m_pModuleHeight, dialog->m_pAutomation,
                                                          dialog->FindWindow(Kelooptions::kDoneId)}) {
    ASSERT_NE(focus, nullptr);
    SCOPED_TRACE(focus->GetId());
    wxTheApp->CallAfter([focus]() {
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_ESCAPE;
      key.SetEventObject(focus);
      focus->GetEventHandler()->ProcessEvent(key);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(stored("log once"), "<missing>");
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OptionsDialog, LogOnceNamesTheLogFile) {
  dialog->setPlugin(&engine);
  click(dialog->m_pLogOnce, wxEVT_CHECKBOX, true);
  done();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(qelDataDir() + "/Session.htm"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkInfo);
}

TEST_F(OptionsDialog, AWriteThatDidNotLandIsReportedEvenWithoutTheLogNote) {
  dialog->setPlugin(&engine);
  click(dialog->m_pDefaultCabinet, wxEVT_CHECKBOX, false);
  engine.dropWrites = true;
  done();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("Could not properly save the options.ini file!", 0), 0u);
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkError);
}

// Done with something that is no file in the place of options.ini: the one box says what
// is there, in the opener's words, and leaves it as it is.
TEST_F(OptionsDialog, AFailedSaveNamesWhatStandsInTheFilesPlace) {
  const std::string path = qelDataDir() + "/options.ini";
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    boxes.shown.clear();
    dialog->setPlugin(&engine);
    click(dialog->m_pDefaultCabinet, wxEVT_CHECKBOX, false);
    done();
    const std::string there = row.kind == qelNoFile::Folder
                                  ? "\"" + path + "\" is a folder, not a file."
                                  : "\"" + path + "\" is not a regular file (a named pipe, a device or a socket).";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Could not properly save the options.ini file!\n" + there +
                                       "\n\nIt is left as it is, and the options are not kept while it is in the "
                                       "file's place.");
    EXPECT_EQ(boxes.shown[0].style, kQelBoxOkError);
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
  }
  std::filesystem::remove_all(path);
}

// The notes after "Done" speak of this program and of its data folder.
TEST(OptionsMessages, TheNotesAfterDoneNameTheDataFolder) {
  struct Case {
    qelOptionsModel::SaveOutcome outcome;
    const char* text;
  };
  const Case cases[] = {
      {qelOptionsModel::SaveOutcome::Saved, ""},
      {qelOptionsModel::SaveOutcome::SavedWithLogNote,
       "The next time you start the program, it writes what it does during that run to this log file:\n\n"
       "/home/u/.local/share/tessaron-jyx/Session.htm\n\nOpen it in a web browser to see what happened when "
       "something went wrong."},
      {qelOptionsModel::SaveOutcome::Failed,
       "Could not properly save the options.ini file!\nThis can indicate a file permission problem.\n\nPlease "
       "check that the data folder can be written:\n/home/u/.local/share/tessaron-jyx"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qelOptionsModel::messageFor(c.outcome, "/home/u/.local/share/tessaron-jyx"), c.text);
}

// The dialog's own words are those of a standalone program: no host to restart, no other
// instances, no one else's support.
TEST_F(OptionsDialog, ItsTextsSpeakOfThisProgram) {
  std::string shown;
  for (wxWindow* child : dialog->GetChildren()) {
    shown += child->GetLabel().ToStdString() + "\n";
    if (child->GetToolTip() != nullptr) shown += child->GetToolTip()->GetTip().ToStdString() + "\n";
  }
  for (const char* text : {"Note: These options hold for the whole program.",
                           "The changes will take place the\nnext time you start the program.",
                           "This will create a log file the next time the program starts."})
    EXPECT_NE(shown.find(text), std::string::npos) << text;
  for (const char* foreign : {"host", "instance", "Support", "Tessaron"})
    EXPECT_EQ(shown.find(foreign), std::string::npos) << foreign;
}

// The module height slider, shown with the shipped skin, holds its label and its whole
// thumb below it; a press on the thumb as it shows takes the thumb, and a drag to the
// right raises the height.
TEST_F(OptionsDialog, APressOnTheShownThumbTakesItByPointer) {
  qelPointerLock pointer;  // the X pointer is shared with parallel tests
  std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  delete dialog;
  dialog = new Kelooptions(nullptr, Kelooptions::kDialogId);
  store("unit_height", "8");
  dialog->setPlugin(&engine);
  qelSlider* slider = dialog->m_pModuleHeight;
  const auto pump = [](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
  };
  dialog->Show();
  pump(40);
  ASSERT_TRUE(slider->composeIfDirty());
  ASSERT_GT(slider->m_iImageHeight, 0) << "the shipped thumb";
  const wxRect thumb = slider->thumbRect();
  EXPECT_TRUE(wxRect(slider->GetClientSize()).Contains(wxRect(thumb.x, thumb.y, thumb.width - 1, thumb.height - 1)))
      << "the thumb at " << thumb.x << "," << thumb.y << " " << thumb.width << "x" << thumb.height
      << " is cut by the slider's " << slider->GetClientSize().x << "x" << slider->GetClientSize().y;
  // Other windows of a parallel run may take the press; a drag cut short is tried again.
  wxUIActionSimulator sim;
  const wxPoint centre = slider->ClientToScreen(wxPoint(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2));
  for (int attempt = 0; attempt < 5 && slider->getValue() <= 8.0f; ++attempt) {
    dialog->Raise();
    sim.MouseMove(centre);
    pump(10);
    sim.MouseDown();
    pump(10);
    for (int dx = 2; dx <= 40; dx += 2) {
      sim.MouseMove(centre + wxPoint(dx, 0));
      pump(1);
    }
    sim.MouseUp();
    pump(10);
  }
  EXPECT_GT(slider->getValue(), 8.0f) << "the press on the thumb did not take it";
  EXPECT_FALSE(slider->m_bMouseDown);
  dialog->Hide();
}

TEST_F(OptionsDialog, RunForRereadsTheGuiOptions) {
  wxTheApp->CallAfter([]() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<Kelooptions*>(w); d && d->IsModal()) d->Close();
  });
  Kelooptions::runFor(nullptr, &engine);
  EXPECT_EQ(engine.guiOptionReads, 1);
}

}  // namespace

