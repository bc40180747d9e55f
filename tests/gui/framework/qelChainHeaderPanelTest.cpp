// The chain header's windows in the real main GUI: its controls found by name, the
// meters fed by the 100 ms timer, normalising released on the 51st tick or by the level
// knob, the lamp gone with the limiter, the lists filled from the preset manager and
// showing the program that plays (after an import, on a first start with no bank), and
// the user guide opened with the desktop's viewer (or a message when there is none).

#include "framework/qelMessage.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/dropdown/qelDropDownEditable.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "../controls/qelControlTestKit.h"
#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/qelShiftKey.h"
#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/qelFileSelectorTestKit.h"
#include "gui/framework/header/chainHeaderPanel.h"
#include "gui/framework/qelMainGuiTestKit.h"
#include "gui/framework/qelModalTestKit.h"
#include "support/qelTestDataDir.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace pc = qelParamCode;

// The header's layout: the controls the panel binds, a few of each kind.
constexpr const char* kHeaderLayout =
    " <object class=\"wxPanel\" name=\"IDS_CHAINHEADERPANEL\"><size>750,128</size>\n"
    "  <object class=\"qelKnob\" name=\"IDS_INPUT_LEVEL\"><pos>44,32</pos><Type>1</Type>"
    "<fMin>-32</fMin><fMax>32</fMax><fValue>0</fValue><qelToolTip>Input level: %.1f dB</qelToolTip></object>\n"
    "  <object class=\"qelKnob\" name=\"IDS_OUTPUT_LEVEL\"><pos>122,32</pos><Type>1</Type>"
    "<fMin>-32</fMin><fMax>32</fMax><fValue>0</fValue><qelToolTip>Output level: %.1f dB</qelToolTip></object>\n"
    "  <object class=\"qelSimpleProgress\" name=\"IDS_PROGRESS_INPUT\"><pos>98,31</pos><size>8,64</size>"
    "<Type>1</Type><fMin>-48</fMin><fMax>0</fMax><fValue>-48</fValue></object>\n"
    "  <object class=\"qelSimpleProgress\" name=\"IDS_PROGRESS_OUTPUT\"><pos>178,31</pos><size>8,64</size>"
    "<Type>1</Type><fMin>-48</fMin><fMax>0</fMax><fValue>-48</fValue></object>\n"
    "  <object class=\"qelSimpleProgress\" name=\"IDS_PROGRESS_DAC\"><pos>194,31</pos><size>8,64</size>"
    "<Type>1</Type><fMin>-48</fMin><fMax>0</fMax><fValue>-48</fValue></object>\n"
    "  <object class=\"qelSimpleProgress\" name=\"IDS_LIMIT_LAMP\"><pos>207,31</pos><size>14,14</size>"
    "<Type>2</Type><fMin>0</fMin><fMax>1</fMax><fValue>0</fValue></object>\n"
    "  <object class=\"qelPushButton\" name=\"IDS_NORMALIZE_INPUT\"><pos>44,100</pos><Type>208</Type>"
    "<STICKY>1</STICKY></object>\n"
    "  <object class=\"qelPushButton\" name=\"IDS_NORMALIZE_OUTPUT\"><pos>122,100</pos><Type>208</Type>"
    "<STICKY>1</STICKY></object>\n"
    "  <object class=\"qelPushButton\" name=\"IDS_OPTIONS\"><pos>658,6</pos><Type>88</Type></object>\n"
    "  <object class=\"qelDropDown\" name=\"IDS_DROPDOWN_PROGRAMS\"><pos>252,44</pos><size>190,22</size>"
    "<Type>1</Type></object>\n"
    "  <object class=\"qelDropDown\" name=\"IDS_DROPDOWN_BANKS\"><pos>252,88</pos><size>190,22</size>"
    "<Type>1</Type><Editable>1</Editable></object>\n"
    " </object>\n";

class ChainHeader : public qelMainGuiFixture {
 public:
  void SetUp() override {
    qelMainGuiFixture::SetUp();
    const std::string path = m_skinFile = qelDataDir() + "/skins/TessaronUlmar.xrc";
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string xrc = text.str();
    xrc.insert(xrc.rfind("</resource>"), kHeaderLayout);
    std::ofstream(path) << xrc;
    qelWriteTestImage(qelDataDir() + "/skins/chainHeader_background.jpg", 750, 128, 60);
  }

  void TearDown() override {
    qelMainGuiFixture::TearDown();
    // The layouts stay loaded otherwise: later tests would find this header first.
    wxXmlResource::Get()->Unload(wxString::FromUTF8(m_skinFile));
    // The bank EXPORT key keeps the Shift it sampled; the next engine would read it as
    // the start-up request to turn logging on.
    qelSetShiftKeyDown(false);
  }

  chainHeaderPanel* header() { return dynamic_cast<chainHeaderPanel*>(gui->chainHeader()); }

  // A click on one of the header's keys, then what it posted.
  void press(const char* key) {
    wxCommandEvent click(wxEVT_BUTTON, XRCID(key));
    header()->GetEventHandler()->ProcessEvent(click);
    pump();
  }
  // The list's selected entry as "value name", "-" when none is selected.
  static std::string shown(const qelDropDown* list) {
    if (list == nullptr || list->selectedItem() == nullptr) return "-";
    return std::to_string(list->getSelectedValue()) + " " + list->getSelectedText().ToStdString(wxConvUTF8);
  }
  // The gain module's mix as program ID stores it.
  float storedMix(int32_t id) {
    engine->loadProgram(id);
    float mix = -1.0f;
    if (engine->getModuleCount() == 1) engine->m_chain[0]->getFloat(pc::kMix, &mix);
    return mix;
  }
  void setMix(float mix) { engine->m_chain[0]->setFloat(pc::kMix, mix); }
  // Programs are stored enciphered with the shipped key pair, found before the engine is made.
  static void useShippedKeys() {
    std::filesystem::create_symlink(std::string(QEL_SOURCE_DIR) + "/data/keys", qelTestDataDir() + "/keys");
  }

  // One tick of the meter timer, then what the released buttons posted.
  void tick() {
    wxTimerEvent event(*header()->meterTimer());
    header()->OnMeterTimer(event);
    pump();
  }

  std::string m_skinFile;
  static inline std::vector<std::string> opened;
  static bool recordOpen(const std::string& path) {
    opened.push_back(path);
    return true;
  }
  static bool noViewer(const std::string& path) {
    opened.push_back(path);
    return false;
  }
};

TEST_F(ChainHeader, IsTheColumnsFirstPanelWithItsControlsAndTimer) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  chainHeaderPanel* h = header();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetPosition().y, 0);
  EXPECT_EQ(h->GetSize(), wxSize(750, 128));
  EXPECT_EQ(panelOf(0)->GetPosition().y, 128) << "the module panel starts below the header";
  for (qelControl* c : {h->inputLevel(), h->outputLevel(), h->inputMeter(), h->outputMeter(), h->dacMeter()})
    EXPECT_NE(c, nullptr);
  EXPECT_NE(h->programList(), nullptr);
  EXPECT_NE(h->bankList(), nullptr);
  ASSERT_NE(h->meterTimer(), nullptr);
  EXPECT_TRUE(h->meterTimer()->IsRunning());
  EXPECT_EQ(h->meterTimer()->GetInterval(), 100);
  EXPECT_EQ(h->meterTimer()->GetId(), 101);
  EXPECT_EQ(h->FindWindow(XRCID("IDS_ENABLE_MODULE")), nullptr) << "the header has no face buttons";
  // The float engine works in real time: the options button's type and tip say so.
  auto* options = dynamic_cast<qelPushButton*>(h->FindWindow(XRCID("IDS_OPTIONS")));
  ASSERT_NE(options, nullptr);
  EXPECT_NE(options->tipText().Find("Real-time"), wxNOT_FOUND);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChainHeader, TheLampIsGoneForGoodWhenTheLimiterWasOff) {
  engine->setOutputLimiter(true);
  openWindow();
  EXPECT_NE(header()->limitLamp(), nullptr);
  closeWindow();
  engine->setOutputLimiter(false);
  openWindow();
  EXPECT_EQ(header()->limitLamp(), nullptr);
  EXPECT_EQ(header()->FindWindow(XRCID("IDS_LIMIT_LAMP")), nullptr);
  engine->setOutputLimiter(true);
  tick();
  EXPECT_EQ(header()->limitLamp(), nullptr) << "switching the limiter on later does not bring it back";
}

TEST_F(ChainHeader, MetersShowTheLevelsTheAudioSideStored) {
  engine->setOutputLimiter(true);
  openWindow();
  engine->m_inputMeter = 0.5f;   // about -6 dB
  engine->m_outputMeter = 0.0f;  // silence: the meter's minimum
  engine->m_dacLevel = 1.0f;     // 0 dB
  engine->m_limitLamp = 1.0f;
  tick();
  EXPECT_NEAR(header()->inputMeter()->getValue(), -6.02f, 0.05f);
  EXPECT_FLOAT_EQ(header()->outputMeter()->getValue(), -48.0f);
  EXPECT_NEAR(header()->dacMeter()->getValue(), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(header()->limitLamp()->getValue(), 1.0f);
}

TEST_F(ChainHeader, NormaliseReleasesOnThe51stTickOrWhenTheKnobTurns) {
  openWindow();
  qelPushButton* in = header()->normalizeButton(true);
  ASSERT_NE(in, nullptr);
  in->setPressed(true, true);
  pump();
  EXPECT_TRUE(engine->m_bNormalizeInput.load());
  EXPECT_EQ(header()->logic().countdown(true), 50);
  for (int i = 0; i < 50; ++i) tick();
  EXPECT_TRUE(in->m_bPressed) << "still in after 50 ticks";
  EXPECT_TRUE(engine->m_bNormalizeInput.load());
  tick();
  EXPECT_FALSE(in->m_bPressed) << "released on the 51st";
  EXPECT_FALSE(engine->m_bNormalizeInput.load());
  EXPECT_EQ(header()->logic().countdown(true), -1);

  // Turning the output knob ends output normalising at once and sets parameter 28.
  qelPushButton* out = header()->normalizeButton(false);
  out->setPressed(true, true);
  pump();
  EXPECT_TRUE(engine->m_bNormalizeOutput.load());
  header()->outputLevel()->setValue(-7.0f);
  wxScrollEvent turn(wxEVT_SCROLL_THUMBTRACK, XRCID("IDS_OUTPUT_LEVEL"));
  header()->GetEventHandler()->ProcessEvent(turn);
  pump();
  float level = 0.0f;
  ASSERT_TRUE(engine->getFloat(pc::kOutputLevel, &level));
  EXPECT_FLOAT_EQ(level, -7.0f);
  EXPECT_EQ(header()->lastParameterCode(), qelParamCode::kOutputLevel);
  EXPECT_FALSE(out->m_bPressed);
  EXPECT_FALSE(engine->m_bNormalizeOutput.load());
}

// NORM through the real engine: a 110 Hz tone at half scale (-6 dB) into an empty rack, the
// level knob turned down to -32 dB, then NORM under it. While the key is in, the audio side
// moves the level towards the -3 dB target; the knob and its tip show the level that plays
// on every tick, and still after the key has released itself.
TEST_F(ChainHeader, NormaliseMovesTheKnobAndItsTipWithTheLevelThatPlays) {
  struct Side {
    const char* name;
    bool input;
    int32_t code;
    const char* tip;
  };
  const Side sides[] = {{"INPUT", true, pc::kInputLevel, "Input level: %.1f dB"},
                        {"OUTPUT", false, pc::kOutputLevel, "Output level: %.1f dB"}};
  constexpr float kPeak = 0.5f;
  constexpr int32_t kFrames = 441;  // 10 ms at 44.1 kHz: ten blocks a tick, as the audio side runs
  engine->setChannels(2);
  engine->prepareProcessing();
  openWindow();
  std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
  double phase = 0.0;
  // 100 ms of the tone through the engine, then one tick of the header's timer.
  const auto playAndTick = [&] {
    for (int b = 0; b < 10; ++b) {
      for (int32_t i = 0; i < kFrames; ++i, phase += 2.0 * M_PI * 110.0 / 44100.0)
        left[i] = right[i] = kPeak * static_cast<float>(std::sin(phase));
      float* in[2] = {left.data(), right.data()};
      float* out[2] = {outLeft.data(), outRight.data()};
      engine->processReplacing(in, out, kFrames);
    }
    tick();
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    qelControl* knob = side.input ? header()->inputLevel() : header()->outputLevel();
    ASSERT_NE(knob, nullptr);
    knob->setValue(-32.0f);
    wxScrollEvent turn(wxEVT_SCROLL_THUMBTRACK, knob->GetId());
    header()->GetEventHandler()->ProcessEvent(turn);
    for (int k = 0; k < 5; ++k) playAndTick();
    float level = 0.0f;
    ASSERT_TRUE(engine->getFloat(side.code, &level));
    ASSERT_FLOAT_EQ(level, -32.0f);
    header()->normalizeButton(side.input)->setPressed(true, true);
    pump();
    float first = -32.0f;
    int ticks = 0;
    while (header()->normalizeButton(side.input)->m_bPressed && ticks < 60) {
      playAndTick();
      ++ticks;
      ASSERT_TRUE(engine->getFloat(side.code, &level));
      if (ticks == 1) first = level;
      ASSERT_FLOAT_EQ(knob->getValue(), level) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 51) << "the key releases itself on the 51st tick";
    EXPECT_GT(first, -32.0f) << "the knob moved on the first tick";
    // The tone's peak at -6.02 dB is brought to -3 dB: the level rises by 35 dB to +3 dB.
    ASSERT_TRUE(engine->getFloat(side.code, &level));
    EXPECT_NEAR(level, -3.0f + 6.02f, 0.05f);
    EXPECT_FLOAT_EQ(knob->getValue(), level);
    EXPECT_EQ(knob->tipText(), wxString::Format(side.tip, level));
    // The other knob was left where it was.
    qelControl* other = side.input ? header()->outputLevel() : header()->inputLevel();
    float otherLevel = 0.0f;
    ASSERT_TRUE(engine->getFloat(side.input ? pc::kOutputLevel : pc::kInputLevel, &otherLevel));
    EXPECT_FLOAT_EQ(other->getValue(), otherLevel);
    // The input back at 0 dB, so that the chain's output is the tone for the output side.
    header()->inputLevel()->setValue(0.0f);
    wxScrollEvent reset(wxEVT_SCROLL_THUMBTRACK, XRCID("IDS_INPUT_LEVEL"));
    header()->GetEventHandler()->ProcessEvent(reset);
  }
}

TEST_F(ChainHeader, ReflectShowsTheEngineLevels) {
  openWindow();
  engine->setFloat(pc::kInputLevel, 5.0f);
  engine->setFloat(pc::kOutputLevel, -9.0f);
  header()->reflectPresetOnGUI(false);
  EXPECT_FLOAT_EQ(header()->inputLevel()->getValue(), 0.0f) << "a posted refresh waits for the GUI timer";
  gui->drainPanelRequests();
  EXPECT_FLOAT_EQ(header()->inputLevel()->getValue(), 5.0f);
  EXPECT_FLOAT_EQ(header()->outputLevel()->getValue(), -9.0f);
}

TEST_F(ChainHeader, ListsHoldTheCachedNamesAndSelectTheCurrentOnes) {
  openWindow();
  engine->newBank();
  header()->refillProgramLists();
  qelPresetManager* manager = engine->getPresetManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(header()->bankList()->count(), static_cast<int>(manager->getCachedBankNames().size()));
  EXPECT_EQ(header()->programList()->count(),
            static_cast<int>(manager->getCachedPresetNames(engine->getCurrentBank()).size()));
  if (header()->bankList()->count() > 0) {
    EXPECT_EQ(header()->bankList()->getSelectedValue(), engine->getCurrentBank());
  }
}

TEST_F(ChainHeader, UserGuideOpensTheLanguagesOwnOrThePlainOneOrSaysWhy) {
  const std::string dir = qelDataDir();
  std::ofstream(dir + "/userguide.pdf") << "%PDF";
  std::ofstream(dir + "/userguide_fr.pdf") << "%PDF";
  struct Row {
    const char* language;
    std::string expected;
  };
  for (const Row& r : {Row{"fr_FR", dir + "/userguide_fr.pdf"}, Row{"es_ES", dir + "/userguide.pdf"},
                       Row{"de_DE", dir + "/userguide.pdf"}})
    EXPECT_EQ(chainHeaderPanel::userGuideFor("userguide.pdf", r.language), r.expected) << r.language;

  openWindow();
  opened.clear();
  const chainHeaderPanel::DocumentOpener previous = chainHeaderPanel::setDocumentOpener(&recordOpen);
  wxCommandEvent click(wxEVT_BUTTON, XRCID("IDS_HELP_FILE"));
  header()->GetEventHandler()->ProcessEvent(click);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/userguide"), std::string::npos);
  EXPECT_TRUE(boxes.shown.empty());

  chainHeaderPanel::setDocumentOpener(&noViewer);
  header()->GetEventHandler()->ProcessEvent(click);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The guide is there, no reader opens it: the box gives its full path.
  EXPECT_EQ(boxes.shown[0].text, "Could not open the user guide:\n" + dir +
                                     "/userguide.pdf\n\nNo program to read PDF files was found. Install a PDF reader, "
                                     "or open the file above with one.");
  chainHeaderPanel::setDocumentOpener(previous);
}

TEST_F(ChainHeader, UserGuideIsFoundInTheDataFolderOrBesideTheProgramOrNamedMissing) {
  const std::string data = qelDataDir();
  const std::string program = qelTestMakeTempDir("program");
  const std::string previousProgram = qelExecutableDir();
  qelSetExecutableDir(program);
  const std::string shipped = program + "/data";
  std::filesystem::create_directories(shipped);
  const auto place = [](const std::string& dir, const char* file, bool present) {
    if (present)
      std::ofstream(dir + "/" + file) << "%PDF";
    else
      std::filesystem::remove(dir + "/" + file);
  };
  struct Row {
    bool own, beside;
    std::string opens;  // empty: none, and the box names the guide as missing
  };
  const chainHeaderPanel::DocumentOpener previous = chainHeaderPanel::setDocumentOpener(&recordOpen);
  for (const Row& r : {Row{true, false, data + "/userguide.pdf"}, Row{false, true, shipped + "/userguide.pdf"},
                       Row{true, true, data + "/userguide.pdf"}, Row{false, false, ""}}) {
    SCOPED_TRACE(r.own * 2 + r.beside);
    place(data, "userguide.pdf", r.own);
    place(shipped, "userguide.pdf", r.beside);
    opened.clear();
    boxes.shown.clear();
    EXPECT_EQ(chainHeaderPanel::openUserGuide("userguide.pdf"), !r.opens.empty());
    if (!r.opens.empty()) {
      EXPECT_EQ(opened, std::vector<std::string>{r.opens});
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      EXPECT_TRUE(opened.empty()) << "no reader is asked to open a file that is not there";
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text,
                "The user guide userguide.pdf is missing.\n\nIt was looked for in:\n" + data + "\n" + shipped);
    }
  }
  // The language's own guide beside the program wins over the plain one in the data folder.
  place(data, "userguide.pdf", true);
  place(shipped, "userguide_fr.pdf", true);
  EXPECT_EQ(chainHeaderPanel::userGuideFor("userguide.pdf", "fr_FR"), shipped + "/userguide_fr.pdf");
  EXPECT_EQ(chainHeaderPanel::userGuideFor("userguide.pdf", "es_ES"), data + "/userguide.pdf");
  chainHeaderPanel::setDocumentOpener(previous);
  qelSetExecutableDir(previousProgram);
}

}  // namespace

namespace {

// When the next file selector is open: checks it, types the name and presses Ok.
void chooseInNextSelector(const std::string& name, std::function<void(qelFileSelector&)> inspect) {
  wxTheApp->CallAfter([name, inspect]() {
    qelFileSelector* selector = qelModalFileSelector();
    if (selector == nullptr) return chooseInNextSelector(name, inspect);
    inspect(*selector);
    qelAnswerFileSelector(*selector, name.c_str());
  });
}

// When the next rename field is open: ends it the way a user may: "Return" or "Done" on the
// name as it stands, "Escape", or a typed name and Return.
void answerNextRenameField(const std::string& way) {
  wxTheApp->CallAfter([way]() {
    qelDropDownEditable* field = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* e = dynamic_cast<qelDropDownEditable*>(w); e != nullptr && e->IsModal()) field = e;
    if (field == nullptr) return answerNextRenameField(way);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, XRCID("IDS_TEXTEDIT"));
    if (way == "Done") {
      wxCommandEvent done(wxEVT_BUTTON, XRCID("IDS_PRESS_OK"));
      field->OnButtonOk(done);
    } else if (way == "Escape") {
      wxKeyEvent escape(wxEVT_CHAR);
      escape.m_keyCode = WXK_ESCAPE;
      field->textField()->OnChar(escape);
    } else {
      if (way != "Return") field->textField()->ChangeValue(wxString::FromUTF8(way));
      field->OnEnter(enter);
    }
  });
}

// When the next rename field is open: fills it to 127 characters, types one more, keeps how
// many it holds in taken, and ends it by Escape.
void measureNextRenameField(int* taken) {
  wxTheApp->CallAfter([taken]() {
    qelDropDownEditable* field = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* e = dynamic_cast<qelDropDownEditable*>(w); e != nullptr && e->IsModal()) field = e;
    if (field == nullptr) return measureNextRenameField(taken);
    field->textField()->SetValue(wxString(127, 'x'));
    field->textField()->AppendText("y");
    const wxString held = field->textField()->GetValue();
    *taken = held == wxString(127, 'x') ? 127 : static_cast<int>(held.length());
    wxKeyEvent escape(wxEVT_CHAR);
    escape.m_keyCode = WXK_ESCAPE;
    field->textField()->OnChar(escape);
  });
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// When the next rename field is open: puts text on the clipboard, pastes it as Ctrl+V does
// (over the whole name when selectAll, else after it), then Return.
void pasteIntoNextRenameField(const std::string& text, bool selectAll) {
  wxTheApp->CallAfter([text, selectAll]() {
    qelDropDownEditable* field = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* e = dynamic_cast<qelDropDownEditable*>(w); e != nullptr && e->IsModal()) field = e;
    if (field == nullptr) return pasteIntoNextRenameField(text, selectAll);
    if (wxTheClipboard->Open()) {
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
      wxTheClipboard->Close();
    }
    if (selectAll) field->textField()->SelectAll();
    else field->textField()->SetInsertionPointEnd();
    field->textField()->Paste();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, XRCID("IDS_TEXTEDIT"));
    field->OnEnter(enter);
  });
}

// The name field (UTF-32BE, zero-ended) at offset of a bank file, as UTF-8.
std::string nameInFile(const std::vector<uint8_t>& file, size_t offset) {
  std::string out;
  for (size_t at = offset; at + 4 <= file.size() && at + 4 <= offset + 512; at += 4) {
    const uint32_t c = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
    if (c == 0) break;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
// Where a bank file keeps the bank's name, and its first program's.
constexpr size_t kBankNameAt = 8;
constexpr size_t kFirstProgramNameAt = sizeof(qelBankHeader) + 4;

// The text repeated to the given number of letters (each piece one letter).
std::string letters(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

class ChainHeaderFiles : public ChainHeader {
 public:
  void SetUp() override {
    useShippedKeys();
    ChainHeader::SetUp();
    home = qelTestMakeTempDir("home");
    const char* previous = std::getenv("HOME");
    previousHome = previous != nullptr ? previous : "";
    setenv("HOME", home.c_str(), 1);
    engine->insertModuleLast(kTestGainCore);
    openWindow();
    engine->m_chain[0]->setFloat(pc::kMix, 21.0f);
    bank = engine->newBank();
    ASSERT_GE(bank, 0);
    ASSERT_EQ(engine->savePresetToBank("Mine", bank, "Lead", -1), 0);
    engine->loadProgram(0);
    header()->refillProgramLists();
  }
  void TearDown() override {
    setenv("HOME", previousHome.c_str(), 1);
    ChainHeader::TearDown();
  }
  std::string home, previousHome;
  int32_t bank = -1;
};

}  // namespace

TEST_F(ChainHeaderFiles, ProgramExportAndImportGoThroughTheFileSelectorBelowHome) {
  wxString title, info, root;
  chooseInNextSelector("lead.txt", [&](qelFileSelector& s) {
    title = s.GetTitle();
    info = s.infoShown();
  });
  press("IDS_EXPORT_PROGRAM");
  EXPECT_EQ(title, "Exporting program ID 0...");
  EXPECT_EQ(info, "Displaying files of type: *.Keloprogram");
  // The typed extension gives way to the program file tag; the head is the stored record's.
  const std::vector<uint8_t> file = bytesOf(home + "/lead.Keloprogram");
  ASSERT_GE(file.size(), sizeof(qelProgramFileHead));
  qelProgramFileHead head{};
  std::memcpy(&head, file.data(), sizeof head);
  EXPECT_EQ(head.version, 1);
  EXPECT_EQ(file.size(), sizeof head + static_cast<size_t>(head.dataSize));
  EXPECT_GT(head.dataSize, 0);

  // Imported into an empty position (the question answered No), it becomes the current program.
  engine->m_chain[0]->setFloat(pc::kMix, 5.0f);
  boxes.answers = {kQelAnswerNo};
  chooseInNextSelector("lead.Keloprogram", [&](qelFileSelector& s) { title = s.GetTitle(); });
  press("IDS_IMPORT_PROGRAM");
  EXPECT_EQ(title, wxString::Format("Importing program as a new program of bank %d...", bank));
  EXPECT_EQ(engine->getCurrentProgramId(), 1);
  EXPECT_EQ(header()->programList()->count(), 2);
  float mix = 0.0f;
  engine->m_chain[0]->getFloat(pc::kMix, &mix);
  EXPECT_FLOAT_EQ(mix, 21.0f) << "the imported program holds the exported chain";
  EXPECT_TRUE(boxes.shown.size() == 1) << "only the replace question";
}

TEST_F(ChainHeaderFiles, BankExportCopiesTheBankFileOrWithShiftWritesOneFilePerProgram) {
  ASSERT_EQ(engine->savePresetToBank("Mine", bank, "Pad", -1), 1);
  wxString title;
  chooseInNextSelector("mine", [&](qelFileSelector& s) { title = s.GetTitle(); });
  press("IDS_EXPORT_BANK");
  EXPECT_EQ(title, wxString::Format("Exporting bank ID %d...", bank));
  EXPECT_EQ(bytesOf(home + "/mine.bank"), bytesOf(engine->getPresetManager()->getBankFileName(bank)));

  // With Shift the selector says what it writes: its title, its filter and its list are
  // those of program files (the bank file just written is not among them).
  std::ofstream(home + "/old_00_Lead.Keloprogram") << "x";
  wxString info;
  std::vector<wxString> listed;
  {
    qelScriptedInput keys;
    keys.shift = true;
    chooseInNextSelector("each.bank", [&](qelFileSelector& s) {
      title = s.GetTitle();
      info = s.infoShown();
      for (const auto& row : s.rows()) listed.push_back(row.text);
    });
    press("IDS_EXPORT_BANK");
  }
  EXPECT_EQ(title, wxString::Format("Exporting bank ID %d as one program file per program...", bank));
  EXPECT_EQ(info, "Displaying files of type: *.Keloprogram");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "old_00_Lead.Keloprogram"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "mine.bank"), listed.end());
  EXPECT_TRUE(std::filesystem::exists(home + "/each_00_Lead.Keloprogram"));
  EXPECT_TRUE(std::filesystem::exists(home + "/each_01_Pad.Keloprogram"));
  EXPECT_FALSE(std::filesystem::exists(home + "/each.bank"));

  // The exported bank comes back as a new bank, which becomes the current one and is listed.
  const int banksBefore = header()->bankList()->count();
  chooseInNextSelector("mine.bank", [&](qelFileSelector& s) { title = s.GetTitle(); });
  press("IDS_IMPORT_BANK");
  EXPECT_EQ(title, "Importing bank");
  EXPECT_NE(engine->getCurrentBank(), bank);
  EXPECT_EQ(header()->bankList()->count(), banksBefore + 1);
  EXPECT_EQ(header()->bankList()->getSelectedValue(), engine->getCurrentBank());
}

// After an import the lists show the imported program, whether it took a free place beside
// the shown program or came with none shown; SAVE then stores into it and into nothing else.
TEST_F(ChainHeaderFiles, AfterAnImportTheListsShowItAndSaveStoresIntoIt) {
  qelPresetManager* manager = engine->getPresetManager();
  ASSERT_EQ(engine->savePresetToBank("Mine", bank, "Pad", -1), 1);
  engine->loadProgram(0);
  header()->refillProgramLists();
  chooseInNextSelector("lead", [](qelFileSelector&) {});
  press("IDS_EXPORT_PROGRAM");
  ASSERT_TRUE(std::filesystem::exists(home + "/lead.Keloprogram"));

  // Program 0 shown; the question answered No: a free place, 2.
  setMix(5.0f);
  boxes.answers = {kQelAnswerNo};
  chooseInNextSelector("lead.Keloprogram", [](qelFileSelector&) {});
  press("IDS_IMPORT_PROGRAM");
  EXPECT_EQ(engine->getCurrentProgramId(), 2);
  EXPECT_EQ(shown(header()->programList()), "2 Lead");
  EXPECT_EQ(shown(header()->bankList()), std::to_string(bank) + " Mine");
  setMix(9.0f);
  press("IDS_SAVE_PROGRAM");
  EXPECT_EQ(manager->getPresetsInBank(bank), 3);
  EXPECT_EQ(storedMix(2), 9.0f) << "SAVE stored into the imported program";
  EXPECT_EQ(storedMix(0), 21.0f) << "the program shown before the import is kept";

  // No program shown (the shown one deleted): the lowest free place, 1, and no question.
  engine->loadProgram(1);
  header()->refillProgramLists();
  qelAnswerNextMessageBy("Yes");
  press("IDS_DELETE_PROGRAM");
  ASSERT_EQ(shown(header()->programList()), "-");
  boxes.shown.clear();
  chooseInNextSelector("lead.Keloprogram", [](qelFileSelector&) {});
  press("IDS_IMPORT_PROGRAM");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(shown(header()->programList()), "1 Lead");
  setMix(7.0f);
  press("IDS_SAVE_PROGRAM");
  EXPECT_EQ(manager->getPresetsInBank(bank), 3) << "SAVE made no other program";
  EXPECT_EQ(storedMix(1), 7.0f);
  EXPECT_EQ(storedMix(2), 9.0f);
}

// With no bank shown (a start whose chain no stored program holds) IMPORT stores into a new
// bank, which both lists then show, and DELETE says there is nothing to delete.
TEST_F(ChainHeaderFiles, WithNoBankShownImportMakesABankAndDeleteDeletesNothing) {
  qelPresetManager* manager = engine->getPresetManager();
  chooseInNextSelector("lead", [](qelFileSelector&) {});
  press("IDS_EXPORT_PROGRAM");
  ASSERT_TRUE(std::filesystem::exists(home + "/lead.Keloprogram"));
  engine->showProgram(-1, -1);
  header()->refillProgramLists();
  ASSERT_EQ(shown(header()->bankList()), "-");
  const std::vector<uint8_t> before = bytesOf(manager->getBankFileName(bank));

  boxes.shown.clear();
  press("IDS_DELETE_BANK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "No bank is shown, so there is no bank to delete.\nChoose a bank in the bank list first.");
  EXPECT_EQ(bytesOf(manager->getBankFileName(bank)), before);
  EXPECT_EQ(manager->getCachedBankNames().size(), 1u);

  boxes.shown.clear();
  wxString title;
  chooseInNextSelector("lead.Keloprogram", [&](qelFileSelector& s) { title = s.GetTitle(); });
  press("IDS_IMPORT_PROGRAM");
  EXPECT_TRUE(boxes.shown.empty()) << "no read-only bank box, no replace question";
  EXPECT_EQ(title, "Importing program into a new bank...");
  ASSERT_EQ(manager->getCachedBankNames().size(), 2u);
  const int32_t made = engine->getCurrentBank();
  EXPECT_NE(made, bank);
  EXPECT_EQ(shown(header()->bankList()), std::to_string(made) + " Bank " + std::to_string(made))
      << "a bank that holds a program is not named empty";
  EXPECT_EQ(shown(header()->programList()), "0 Lead");
  EXPECT_EQ(bytesOf(manager->getBankFileName(bank)), before);
}

// Bank NEW offers "Empty bank" in the rename field. Return or Done on it store the chain in
// the new bank as "New program", as a typed name does, and name the bank, which now holds a
// program, by its number ("Bank 1"); Escape leaves the bank empty and "Empty bank" (its
// header alone, 1032 bytes). The bank shown before is not touched.
TEST_F(ChainHeaderFiles, BankNewStoresTheChainUnderTheOfferedOrTypedName) {
  qelPresetManager* manager = engine->getPresetManager();
  const std::vector<uint8_t> mine = bytesOf(manager->getBankFileName(bank));
  struct Row {
    const char* way;
    std::string name;
    bool stored;
  };
  for (const Row& r : {Row{"Return", "Bank N", true}, Row{"Done", "Bank N", true}, Row{"Clean", "Clean", true},
                       Row{"Escape", "Empty bank", false}}) {
    SCOPED_TRACE(r.way);
    answerNextRenameField(r.way);
    press("IDS_NEW_BANK");
    const int32_t made = engine->getCurrentBank();
    ASSERT_NE(made, bank);
    const std::string name = r.name == "Bank N" ? "Bank " + std::to_string(made) : r.name;
    EXPECT_EQ(shown(header()->bankList()), std::to_string(made) + " " + name);
    EXPECT_EQ(manager->getCachedBankNames().back().name, name) << "the bank file holds the name shown";
    const std::vector<uint8_t> file = bytesOf(manager->getBankFileName(made));
    if (r.stored) {
      EXPECT_EQ(manager->getPresetsInBank(made), 1);
      EXPECT_EQ(manager->getPresetName(made, 0), "New program");
      EXPECT_EQ(shown(header()->programList()), "0 New program");
      EXPECT_EQ(storedMix(0), 21.0f) << "the chain that plays";
      EXPECT_GT(file.size(), 1032u);
    } else {
      EXPECT_EQ(manager->getPresetsInBank(made), 0);
      EXPECT_EQ(shown(header()->programList()), "-");
      EXPECT_EQ(file.size(), 1032u);
    }
  }
  EXPECT_EQ(bytesOf(manager->getBankFileName(bank)), mine);
  EXPECT_TRUE(boxes.shown.empty());
}

// A rename stores the rack into the shown program. With the rack turned since the program
// was stored, it asks first in the skinned box: No, Escape, the close box and Return (No is
// the default key) keep the bank file byte for byte and the shown names; Yes stores the new
// name and the turned rack. With the rack as stored it renames unasked.
TEST_F(ChainHeaderFiles, ARenameOfAChangedRackAsksAndOnlyYesStoresIt) {
  qelPresetManager* manager = engine->getPresetManager();
  header()->programList()->setEditable(true);
  const std::string file = manager->getBankFileName(bank);
  const std::string mine = std::to_string(bank) + " Mine";
  struct List {
    const char* what;
    qelDropDown* (chainHeaderPanel::*list)() const;
    const char* newName;
    float mix;
  };
  for (const List& l : {List{"program", &chainHeaderPanel::programList, "Crunch", 5.0f},
                        List{"bank", &chainHeaderPanel::bankList, "Stage", 7.0f}}) {
    SCOPED_TRACE(l.what);
    setMix(l.mix);
    const std::vector<uint8_t> before = bytesOf(file);
    const std::string programShown = shown(header()->programList());
    const std::string bankShown = shown(header()->bankList());
    for (const char* way : {"No", "Escape", "close", "Return"}) {
      SCOPED_TRACE(way);
      std::string asked;
      answerNextRenameField(l.newName);
      (header()->*l.list)()->editSelectedItem();
      // The question comes with the rename the field posted.
      qelAnswerNextMessageBy(way, &asked);
      pump();
      EXPECT_NE(asked.find("to \"" + std::string(l.newName) + "\"?"), std::string::npos) << asked;
      EXPECT_EQ(bytesOf(file), before);
      EXPECT_EQ(shown(header()->programList()), programShown);
      EXPECT_EQ(shown(header()->bankList()), bankShown);
    }
    answerNextRenameField(l.newName);
    (header()->*l.list)()->editSelectedItem();
    qelAnswerNextMessageBy("Yes");
    pump();
    EXPECT_NE(bytesOf(file), before);
    EXPECT_EQ(std::string(l.what) == "program" ? manager->getPresetName(bank, 0) : manager->getCachedBankNames()[0].name,
              l.newName);
    EXPECT_EQ(storedMix(0), l.mix) << "the turned rack is stored";
    header()->refillProgramLists();
  }
  // The rack as the program holds it: renamed without a question.
  boxes.shown.clear();
  answerNextRenameField("Clean");
  header()->programList()->editSelectedItem();
  pump();
  EXPECT_EQ(manager->getPresetName(bank, 0), "Clean");
  EXPECT_EQ(shown(header()->programList()), "0 Clean");
  EXPECT_TRUE(boxes.shown.empty());
}

// The name fields take no more than the 127 characters a bank's or a program's record keeps.
TEST_F(ChainHeaderFiles, ANameFieldTakesNoMoreThanTheRecordKeeps) {
  qelPresetManager* manager = engine->getPresetManager();
  header()->programList()->setEditable(true);
  for (qelDropDown* list : {header()->programList(), header()->bankList()}) {
    int limit = 0;
    measureNextRenameField(&limit);
    list->editSelectedItem();
    pump();
    EXPECT_EQ(limit, 127);
  }
  // What a field takes is stored whole.
  answerNextRenameField(std::string(127, 'p'));
  header()->programList()->editSelectedItem();
  pump();
  EXPECT_EQ(manager->getPresetName(bank, 0), std::string(127, 'p'));
}

// A name typed or pasted goes into the bank file as the lists show it: a paste longer than
// the field keeps takes its first 127 letters, cut between letters, over the selected name
// or after the name the field holds; letters beyond Latin-1 (CJK, emoji) are kept as typed.
TEST_F(ChainHeaderFiles, APasteTakesTheLettersTheFieldKeepsAndTheBankFileHoldsThem) {
  header()->programList()->setEditable(true);
  const std::string file = engine->getPresetManager()->getBankFileName(bank);
  const std::string digits = letters("0123456789", 20);
  const std::string cjk = letters("\xe9\x9f\xb3", 200);         // 音, three bytes
  const std::string emoji = letters("\xf0\x9f\x8e\xb8", 130);  // 🎸, four bytes
  const std::string mixed = "Cr\xc3\xa8me \xe9\x9f\xb3\xe8\x89\xb2 \xf0\x9f\x8e\xb8";
  const struct {
    const char* what;
    bool program;
    const char* way;  // "paste over", "paste after" or "typed"
    std::string text;
    std::string stored;
  } rows[] = {
      {"200 digits over the program's name", true, "paste over", digits, digits.substr(0, 127)},
      {"200 CJK letters over the bank's name", false, "paste over", cjk, letters("\xe9\x9f\xb3", 127)},
      {"130 emoji over the program's name", true, "paste over", emoji, letters("\xf0\x9f\x8e\xb8", 127)},
      {"a short paste after the program's name", true, "paste after", mixed, "Lead" + mixed},
      {"200 CJK letters after the bank's name", false, "paste after", cjk, "Mine" + letters("\xe9\x9f\xb3", 123)},
      {"CJK and emoji typed as the bank's name", false, "typed", mixed, mixed},
      {"CJK and emoji typed as the program's name", true, "typed", mixed, mixed},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from the names of the fixture.
    ASSERT_EQ(engine->savePresetToBank("Mine", bank, "Lead", 0), 0);
    header()->refillProgramLists();
    if (std::string(r.way) == "typed") answerNextRenameField(r.text);
    else pasteIntoNextRenameField(r.text, std::string(r.way) == "paste over");
    (r.program ? header()->programList() : header()->bankList())->editSelectedItem();
    pump();
    const std::vector<uint8_t> bytes = bytesOf(file);
    EXPECT_EQ(nameInFile(bytes, r.program ? kFirstProgramNameAt : kBankNameAt), r.stored);
    EXPECT_EQ(nameInFile(bytes, r.program ? kBankNameAt : kFirstProgramNameAt), r.program ? "Mine" : "Lead");
    const qelDropDown* list = r.program ? header()->programList() : header()->bankList();
    EXPECT_EQ(list->getSelectedText().ToStdString(wxConvUTF8), r.stored);
  }
}

// A name confirmed empty (or blank) is refused in both fields alike: the program or the bank
// keeps its name, the bank file is untouched, the lists show the names they showed, and one
// box says so.
TEST_F(ChainHeaderFiles, AnEmptyNameIsRefusedInBothFieldsAndSaidSo) {
  header()->programList()->setEditable(true);
  const std::string file = engine->getPresetManager()->getBankFileName(bank);
  const struct {
    const char* what;
    bool program;
    const char* typed;
    const char* word;
  } rows[] = {
      {"program, emptied", true, "", "program 0 keeps its name \"Lead\""},
      {"program, blanks", true, "   ", "program 0 keeps its name \"Lead\""},
      {"bank, emptied", false, "", "keeps its name \"Mine\""},
      {"bank, blanks", false, " \t ", "keeps its name \"Mine\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<uint8_t> before = bytesOf(file);
    const std::string programShown = shown(header()->programList());
    const std::string bankShown = shown(header()->bankList());
    std::string told;
    answerNextRenameField(r.typed);
    (r.program ? header()->programList() : header()->bankList())->editSelectedItem();
    qelAnswerNextMessageBy("Return", &told);
    pump();
    EXPECT_NE(told.find("A name cannot be empty"), std::string::npos) << told;
    EXPECT_NE(told.find(r.word), std::string::npos) << told;
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(shown(header()->programList()), programShown);
    EXPECT_EQ(shown(header()->bankList()), bankShown);
  }
}

// Program DELETE and bank DELETE ask in the skinned box, naming what goes. No, Escape, the
// close box and Return (No is the default key) keep the bank file as it was, and the rack;
// Yes deletes.
TEST_F(ChainHeaderFiles, DeleteAsksFirstAndOnlyYesDeletes) {
  qelPresetManager* manager = engine->getPresetManager();
  const std::string mineFile = manager->getBankFileName(bank);
  const std::vector<uint8_t> mine = bytesOf(mineFile);
  const std::string programQuestion =
      "Delete program 0 \"Lead\" from bank " + std::to_string(bank) + "?\nThis cannot be undone.";
  for (const char* way : {"No", "Escape", "close", "Return"}) {
    SCOPED_TRACE(way);
    std::string asked;
    qelAnswerNextMessageBy(way, &asked);
    press("IDS_DELETE_PROGRAM");
    EXPECT_EQ(asked, programQuestion);
    EXPECT_EQ(bytesOf(mineFile), mine);
    EXPECT_EQ(shown(header()->programList()), "0 Lead");
    EXPECT_EQ(engine->getModuleCount(), 1) << "the rack stays";
  }
  std::string asked;
  qelAnswerNextMessageBy("Yes", &asked);
  press("IDS_DELETE_PROGRAM");
  EXPECT_EQ(asked, programQuestion);
  EXPECT_EQ(manager->getPresetsInBank(bank), 0);
  EXPECT_EQ(shown(header()->programList()), "-");

  // A second bank, so that DELETE removes its file.
  engine->insertModuleLast(kTestGainCore);
  const int32_t other = engine->newBank();
  ASSERT_EQ(engine->savePresetToBank("Clean", other, "Pad", -1), 0);
  header()->refillProgramLists();
  const std::string otherFile = manager->getBankFileName(other);
  const std::vector<uint8_t> kept = bytesOf(otherFile);
  const std::string bankQuestion = "Delete bank " + std::to_string(other) + " \"Clean\" from disk?\nThis cannot be undone.";
  for (const char* way : {"No", "Escape", "close", "Return"}) {
    SCOPED_TRACE(way);
    qelAnswerNextMessageBy(way, &asked);
    press("IDS_DELETE_BANK");
    EXPECT_EQ(asked, bankQuestion);
    EXPECT_EQ(bytesOf(otherFile), kept);
    EXPECT_EQ(shown(header()->bankList()), std::to_string(other) + " Clean");
  }
  const std::vector<uint8_t> mineLeft = bytesOf(mineFile);
  qelAnswerNextMessageBy("Yes", &asked);
  press("IDS_DELETE_BANK");
  EXPECT_FALSE(std::filesystem::exists(otherFile));
  EXPECT_EQ(bytesOf(mineFile), mineLeft);
  EXPECT_EQ(shown(header()->bankList()), std::to_string(bank) + " Mine");
  EXPECT_TRUE(boxes.shown.empty()) << "no plain box besides";

  // The last bank is not removed: its question says what Yes does, and Yes does that.
  engine->insertModuleLast(kTestGainCore);
  ASSERT_EQ(engine->savePresetToBank("Mine", bank, "Pad", -1), 0);
  header()->refillProgramLists();
  const std::string lastQuestion = "Delete every program of bank " + std::to_string(bank) +
                                   " \"Mine\" from disk?\nIt is the only bank: it stays, empty, named \"Empty "
                                   "bank\".\nThis cannot be undone.";
  const std::vector<uint8_t> last = bytesOf(mineFile);
  qelAnswerNextMessageBy("No", &asked);
  press("IDS_DELETE_BANK");
  EXPECT_EQ(asked, lastQuestion);
  EXPECT_EQ(bytesOf(mineFile), last);
  qelAnswerNextMessageBy("Yes", &asked);
  press("IDS_DELETE_BANK");
  EXPECT_EQ(asked, lastQuestion);
  ASSERT_TRUE(std::filesystem::exists(mineFile));
  EXPECT_EQ(manager->getPresetsInBank(bank), 0);
  EXPECT_EQ(shown(header()->bankList()), std::to_string(bank) + " Empty bank");
  EXPECT_EQ(shown(header()->programList()), "-");
  EXPECT_TRUE(boxes.shown.empty()) << "no plain box besides";
}

// A bank DELETE that brings back the bank of the program that plays, unchanged, shows that
// program again; changed since, none.
TEST_F(ChainHeaderFiles, AfterABankDeleteTheListsShowTheProgramThatPlays) {
  struct Row {
    const char* name;
    bool changed;
    std::string program;
  };
  for (const Row& r : {Row{"unchanged", false, "0 Lead"}, Row{"changed since", true, "-"}}) {
    SCOPED_TRACE(r.name);
    engine->setBank(bank);
    engine->loadProgram(0);
    const int32_t other = engine->newBank();
    header()->refillProgramLists();
    ASSERT_EQ(shown(header()->programList()), "-");
    if (r.changed) setMix(5.0f);
    qelAnswerNextMessageBy("Yes");
    press("IDS_DELETE_BANK");
    EXPECT_FALSE(std::filesystem::exists(engine->getPresetManager()->getBankFileName(other)));
    EXPECT_EQ(shown(header()->bankList()), std::to_string(bank) + " Mine");
    EXPECT_EQ(shown(header()->programList()), r.program);
  }
}

namespace {

// The first start: no bank on disk, none shown.
class ChainHeaderFirstStart : public ChainHeader, public ::testing::WithParamInterface<const char*> {
 public:
  void SetUp() override {
    useShippedKeys();
    ChainHeader::SetUp();
    engine->insertModuleLast(kTestGainCore);
    openWindow();
  }
};

}  // namespace

// Each key that stores a program makes bank 0 and stores the chain as its program 0 (its
// name editor open); both lists show them, and the next SAVE stores into that program.
TEST_P(ChainHeaderFirstStart, AKeyThatStoresWithNoBankShowsTheBankAndProgramWritten) {
  qelPresetManager* manager = engine->getPresetManager();
  ASSERT_EQ(engine->getCurrentBank(), -1);
  ASSERT_EQ(shown(header()->bankList()), "-");
  setMix(21.0f);
  press(GetParam());
  EXPECT_EQ(manager->getCachedBankNames().size(), 1u);
  EXPECT_EQ(manager->getPresetsInBank(0), 1);
  EXPECT_EQ(shown(header()->bankList()), "0 Bank 0");
  EXPECT_EQ(shown(header()->programList()), "0 New program");
  EXPECT_EQ(engine->getCurrentBank(), 0);
  EXPECT_EQ(engine->getCurrentProgramId(), 0);

  setMix(9.0f);
  press("IDS_SAVE_PROGRAM");
  EXPECT_EQ(manager->getCachedBankNames().size(), 1u);
  EXPECT_EQ(manager->getPresetsInBank(0), 1);
  EXPECT_EQ(storedMix(0), 9.0f);
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ChainHeaderFirstStart,
                         ::testing::Values("IDS_SAVE_PROGRAM", "IDS_NEW_PROGRAM", "IDS_SAVE_BANK"));
