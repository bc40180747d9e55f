/*
 * Tests the tube stage editor and its internals dialog by setting their controls, sending the
 * matching events and checking the bound record, a stage and a fake module's call log. In most
 * tests open() comes first: it fills the shared record with a tube type's defaults, sets the stage
 * up from it and binds a new editor to both. Slider and radio edits land in the record at once,
 * while the stage's own copy, m_params, follows on Apply (id 10018). The last chosen character
 * waits in its list until Done or a transfer plot stores it. Plots open in their own window, so a
 * closer has to be armed before the button event is sent.
 */
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/II_miscTweakPages.h"
#include "gui/controls/qelSafeFormat.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/skin/qelBitmap.h"
#include "gui/tweak/tube/TweakModuleTubeV2.h"
#include "gui/tweak/tube/Tubeinternalproperties.h"
#include "modules/utility/utl_tube.h"

#include "../controls/qelControlTestKit.h"
#include "../qelShippedSkin.h"
#include "../qelSkinTestUtil.h"
#include "framework/qelAppPaths.h"
#include "gui/controls/graph/qelGraph.h"
#include "qelAutoGraphCloser.h"
#include "support/qelFakeMeasuredModule.h"
#include "support/qelModelRig.h"
#include "support/qelRecordingModalRunner.h"
#include "support/qelTestLogRecorder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace {

// The editor works on record, stage and module by address, so it is declared after them and goes
// first even if TearDown did not reset it.
class TubeEditor : public qelControlWindowTest {
 protected:
  void TearDown() override {
    editor.reset();  // before the frame takes its child windows down
    qelControlWindowTest::TearDown();
  }
  // The editor bound to a record of tube type `type` and its own stage.
  void open(int type, const std::function<void(qelTubeStageParams&)>& edit = {}) {
    // Defaults first, then the test's own edit, then the stage, so the stage starts from the same
    // values the editor is about to be given. Range checks made by the editor's set() come later
    // and change the record only.
    qelTubeDefaultParams(type, record);
    if (edit) edit(record);
    stage.setup(44100.0f, &record);
    // Destroyed before the next one is built; a plain assignment would construct the new editor
    // while the old one is still a child of the same frame.
    editor.reset();
    editor = std::make_unique<TweakModuleTubeV2>(frame, -1, "Tube");
    // This array ends with the call, so a later Apply can only work if set() takes the stage
    // pointers out of it.
    II_qelcTube* const stages[] = {&stage};
    editor->set(&record, &module, stages, 1, 0);
  }
  // ProcessEvent runs the handler before it returns, so results can be checked on the next line.
  // Setting a wxWidgets control from code, as with SetSelection or SetValue on a check box, sends
  // no event, so tests set the control first and then call this with its id.
  void command(wxEventType type, int id) {
    wxCommandEvent e(type, id);
    e.SetEventObject(editor.get());
    editor->GetEventHandler()->ProcessEvent(e);
  }
  // The event carries an id and no position: a handler has to take the value from the slider
  // itself.
  void scroll(int id) {
    wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, id);
    editor->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<std::string> typeNames() const {
    std::vector<std::string> out;
    for (unsigned i = 0; i < editor->m_pTubeType->GetCount(); ++i) out.push_back(editor->m_pTubeType->GetString(i).ToStdString());
    return out;
  }

  qelTubeStageParams record{};
  qelcTube3<float, 0> stage;
  qelFakeMeasuredModule module;
  std::unique_ptr<TweakModuleTubeV2> editor;
};

// Type 1 is a triode and type 3 a pentode. The kind decides which configurations are enabled,
// which names the type list holds, and the label and range of the load slider: 20 to 500 for the
// plate load, 0.5 to 10 for the transformer impedance.
TEST_F(TubeEditor, TriodeAndPentodeOfferTheirOwnKindOnly) {
  open(1);
  EXPECT_TRUE(editor->m_pPlateFollower->IsEnabled());
  EXPECT_FALSE(editor->m_pPushPull->IsEnabled());
  EXPECT_FALSE(editor->m_pSingleEnded->IsEnabled());
  EXPECT_EQ(typeNames().size(), 10u);
  EXPECT_EQ(editor->m_pTubeType->GetStringSelection(), "12AX7 / ECC83 Triode (Syl)");
  EXPECT_EQ(editor->m_pPlateLoad->m_sLabel, "Plate load (Rp)");
  EXPECT_EQ(editor->m_pPlateLoad->m_fMin, 20.0f);
  EXPECT_EQ(editor->m_pPlateLoad->m_fMax, 500.0f);
  EXPECT_FALSE(editor->m_pForceBias->IsEnabled());
  EXPECT_FALSE(editor->m_pClass->IsEnabled());
  EXPECT_TRUE(editor->m_pBiasAdjust->IsEnabled());
  EXPECT_EQ(editor->m_pFeedback, nullptr);  // options 0: no plate-to-grid feedback

  open(3);
  EXPECT_FALSE(editor->m_pPlateFollower->IsEnabled());
  EXPECT_TRUE(editor->m_pPushPull->IsEnabled());
  EXPECT_EQ(typeNames().size(), 8u);
  EXPECT_EQ(editor->m_pPlateLoad->m_sLabel, "Transformer impedance (Z)");
  EXPECT_EQ(editor->m_pPlateLoad->m_fMin, 0.5f);
  EXPECT_EQ(editor->m_pPlateLoad->m_fMax, 10.0f);
  EXPECT_FALSE(editor->m_pBiasAdjust->IsEnabled());
}

// Going from circuit 3 to 2 divides the impedance by four (8 becomes 2), and going back multiplies
// it by four.
TEST_F(TubeEditor, ConfigurationChangesScaleTheImpedance) {
  open(3, [](qelTubeStageParams& p) {
    p.iCircuit = 3;
    p.fRp = 8.0f;
  });
  command(wxEVT_RADIOBUTTON, 10019);
  EXPECT_EQ(record.iCircuit, 2);
  EXPECT_EQ(record.fRp, 2.0f);
  EXPECT_TRUE(editor->m_pClass->IsEnabled());
  EXPECT_FALSE(editor->m_pClipLimit->IsEnabled());

  // Written past the slider, which still stands at 2. The handler must scale the record's value: 4
  // x 4 = 16, limited to 10. Scaling the slider's value would give 8.
  record.fRp = 4.0f;
  command(wxEVT_RADIOBUTTON, 10011);
  EXPECT_EQ(record.iCircuit, 3);
  EXPECT_EQ(record.fRp, 10.0f);  // 16 clamped by the pentode range
  command(wxEVT_RADIOBUTTON, 10011);
  EXPECT_EQ(record.fRp, 10.0f);
}

TEST_F(TubeEditor, RecordWordsAreCheckedAndClampedOnOpening) {
  // The recorder has to exist before open(), because the message is logged while the editor is
  // being bound.
  qelTestLogRecorder log;
  open(1, [](qelTubeStageParams& p) {
    p.fSupplyVolt = 600.0f;
    p.fRk = std::numeric_limits<float>::quiet_NaN();
  });
  // Too large a value stops at the top of the slider's range without a NAN message; a NaN is
  // replaced by 0.5 and logged once.
  EXPECT_EQ(record.fSupplyVolt, 500.0f);
  EXPECT_EQ(record.fRk, 0.5f);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN"), 1);
}

// With the "only internals" box ticked, as it is on opening, a new type brings its own tube
// constants, and the supply voltage and the character stay as the user set them.
TEST_F(TubeEditor, TubeTypeLoadsInternalsOrDefaults) {
  open(1, [](qelTubeStageParams& p) {
    p.fSupplyVolt = 321.0f;
    p.iVoicing = 2;
  });
  qelTubeStageParams type0;
  qelTubeDefaultParams(0, type0);
  editor->m_pTubeType->SetSelection(0);  // "6DJ8 Triode"
  command(wxEVT_CHOICE, 10008);
  EXPECT_EQ(record.iTubeType, 0);
  EXPECT_EQ(record.fMu, type0.fMu);
  EXPECT_EQ(record.fKg1, type0.fKg1);
  EXPECT_EQ(record.fCgp, type0.fCgp);
  EXPECT_EQ(record.fSupplyVolt, 321.0f);
  EXPECT_EQ(record.iVoicing, 2);

  // Unticked, the choice loads the type's whole default record, so the 321 V and character 2 from
  // above are lost.
  editor->m_pOnlyInternals->SetValue(false);
  editor->m_pTubeType->SetSelection(2);  // "12AU7 Triode"
  command(wxEVT_CHOICE, 10008);
  qelTubeStageParams type2;
  qelTubeDefaultParams(2, type2);
  EXPECT_EQ(record.iTubeType, 2);
  EXPECT_EQ(record.iVoicing, 5);
  EXPECT_EQ(record.iCircuit, 0);
  // The loaded default passes through the supply slider's 50 to 500 range as well, so the expected
  // value is clamped in the same way.
  EXPECT_EQ(record.fSupplyVolt, std::clamp(type2.fSupplyVolt, 50.0f, 500.0f));
}

TEST_F(TubeEditor, ReadoutsTurnUnknownAfterEditsAndApplySetsTheStageUp) {
  open(1);
  EXPECT_NE(editor->m_pBypassText->GetLabel(), "Bypass cut frequency: ??");
  scroll(10002);  // plate load; a character choice of the same id reaches no handler
  EXPECT_EQ(editor->m_pBypassText->GetLabel(), "Bypass cut frequency: ??");
  EXPECT_FALSE(editor->m_pBypassText->IsEnabled());
  scroll(10025);
  EXPECT_EQ(editor->m_pMillerText->GetLabel(), "Miller frequency: ??");

  // The box says "capacitor present" while the record's field says "none", so clearing the box is
  // what stores a nonzero value, 2006.
  editor->m_pCathodeCap->SetValue(false);
  command(wxEVT_CHECKBOX, 10013);
  EXPECT_EQ(record.iNoCathodeCap, 2006);
  // Drops whatever was logged so far, so that the comparison below sees Apply's calls alone.
  module.log.clear();
  command(wxEVT_BUTTON, 10018);
  EXPECT_EQ(editor->m_pBypassText->GetLabel(), "Bypass cut frequency: N/A");
  EXPECT_EQ(stage.m_params.iNoCathodeCap, 2006);
  // The order matters: the stage is changed while the engine lock is held, and the lock lies
  // wholly inside the begin/end bracket.
  EXPECT_EQ(module.log, (std::vector<std::string>{"begin", "lock", "unlock", "end"}));
}

TEST_F(TubeEditor, CharacterIsStoredByDoneOnly) {
  open(1);
  const int32_t before = record.iVoicing;
  // Only the list changes here; the record keeps the old character until a handler reads the list.
  editor->m_pCharacter->SetSelection(7);
  editor->Close();  // the close box passes the request on
  EXPECT_EQ(record.iVoicing, before);
  // ShowModal does not return until the dialog ends, so Done is queued beforehand and runs inside
  // the modal loop. Called directly after ShowModal it would never be reached.
  wxTheApp->CallAfter([this]() { command(wxEVT_BUTTON, 10030); });
  editor->ShowModal();
  EXPECT_EQ(record.iVoicing, 7);
}

TEST_F(TubeEditor, PictureOnlyForConfigurationsThatHaveOne) {
  open(1);
  ASSERT_TRUE(editor->m_pPicture->m_pPicture);
  EXPECT_EQ(editor->m_pPicture->m_sSkinPath, "skins/tube_config_pf.jpg");
  // The record is changed behind the editor's back, so refresh() is needed to make it read the
  // configuration again. Circuit 1 has no picture: the control is hidden and its bitmap let go,
  // rather than left showing the plate follower.
  record.iCircuit = 1;
  editor->refresh();
  EXPECT_FALSE(editor->m_pPicture->IsShown());
  EXPECT_FALSE(editor->m_pPicture->m_pPicture);
}

TEST_F(TubeEditor, InternalsKeepStockConstantsAndShowPicofarads) {
  qelTestLogRecorder log;
  // Binding the dialog may clamp fields to their sliders' ranges; these three types check that the
  // ranges are wide enough for the stock fKg1 values.
  for (int type : {0, 5, 7}) {
    qelTubeStageParams p;
    qelTubeDefaultParams(type, p);
    const float kg1 = p.fKg1;
    Tubeinternalproperties dialog(frame, 10029, "Tube internal properties");
    dialog.set(&p);
    EXPECT_EQ(p.fKg1, kg1) << type;  // 330, 419.1 and 290.9 stay
  }
  qelTubeStageParams p;
  qelTubeDefaultParams(1, p);
  p.fMu = std::numeric_limits<float>::quiet_NaN();
  // The record holds farads and the slider picofarads, so 2.4e-12 has to read as 2.4.
  p.fCgp = 2.4e-12f;
  const float cgp = p.fCgp;
  Tubeinternalproperties dialog(frame, 10029, "Tube internal properties");
  dialog.set(&p);
  EXPECT_EQ(p.fMu, 2.0f);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN"), 1);
  EXPECT_NEAR(dialog.m_pGridPlate->getValue(), 2.4f, 1e-6f);
  // Compared bit for bit: converting to picofarads and back could alter the last digits, so
  // opening the dialog must not write the field at all.
  EXPECT_EQ(std::memcmp(&p.fCgp, &cgp, sizeof cgp), 0);
  dialog.m_pGridPlate->setValue(3.3f);
  wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, 10005);
  dialog.GetEventHandler()->ProcessEvent(e);
  // An edit does write, with the slider's value times 1e-12 in float arithmetic, hence the exact
  // comparison.
  EXPECT_EQ(p.fCgp, 3.3f * 1e-12f);
}

// Every slider of the editor and of its internals shows its label and read-out side by
// side, nothing cut and nothing drawn over the other (the cathode capacitor's sat in a
// narrow row beside its box), and its whole thumb below them, for a triode and a power
// stage.
TEST_F(TubeEditor, EverySliderIsWideEnoughForItsLabelAndReadout) {
  // The shipped thumb, as tall as the user sees it.
  std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  // Looks at the window's direct children and skips sliders without a label. Returns nothing;
  // failures are reported through the expectations, with the slider's label.
  const auto expectFits = [](wxWindow& window) {
    int sliders = 0;
    for (wxWindow* child : window.GetChildren()) {
      auto* slider = dynamic_cast<qelSlider*>(child);
      if (slider == nullptr || slider->m_sLabel.empty()) continue;
      ++sliders;
      // A text width of zero would let the next check pass for a slider of any size.
      EXPECT_GT(slider->textsWidth(), 0);
      EXPECT_GE(slider->GetSize().x, slider->textsWidth()) << slider->m_sLabel;
      // The label's row, then the whole thumb.
      EXPECT_GT(slider->m_iImageHeight, 0) << slider->m_sLabel;
      EXPECT_GE(slider->GetSize().y, qelSlider::kTextSize + slider->m_iImageHeight) << slider->m_sLabel;
    }
    // Without a minimum count the loop would pass on a window in which it found no labelled
    // slider.
    EXPECT_GE(sliders, 6);
  };
  for (int type : {1, 8}) {
    SCOPED_TRACE(type);
    open(type);
    editor->Layout();
    expectFits(*editor);
    EXPECT_EQ(editor->m_pCk->m_sLabel, "Cathode capacitor (Ck)");
  }
  Tubeinternalproperties dialog(frame, 10029, "Tube internal properties");
  // The record still holds the values of type 8 from the loop's last open().
  dialog.set(&record);
  dialog.Layout();
  expectFits(dialog);
}

// The internals' sliders draw the shipped thumb, the Tweak editors' own, where their
// value puts it: it stands out from the track beside it, and moves with the value.
TEST_F(TubeEditor, TheInternalsSlidersDrawTheirThumb) {
  // Linked before the dialog exists, so that its sliders find the shipped image; the 10 x 16 size
  // checked below is that image's.
  std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  qelTubeDefaultParams(1, record);
  Tubeinternalproperties dialog(frame, 10029, "Tube internal properties");
  dialog.set(&record);
  dialog.Layout();
  qelSlider* const sliders[] = {dialog.m_pMu, dialog.m_pEx, dialog.m_pKg1, dialog.m_pKp, dialog.m_pKvb, dialog.m_pGridPlate};
  for (qelSlider* slider : sliders) {
    SCOPED_TRACE(slider->m_sLabel.utf8_string());
    EXPECT_EQ(slider->m_iImageWidth, 10);
    EXPECT_EQ(slider->m_iImageHeight, 16);
    int previous = -1;
    for (const float position : {0.1f, 0.9f}) {
      // Positions along the track are not proportional to values. unshapePosition undoes the
      // slider's curve and fromNormalized scales the result to its range, so the thumb ends up at
      // 0.1 or 0.9 of its travel whatever the slider's range is.
      slider->setValue(slider->fromNormalized(slider->unshapePosition(position)));
      ASSERT_TRUE(slider->composeIfDirty());
      const qelBitmap& picture = *slider->m_pComposition;
      const int thumb = slider->thumbCenter(position);
      if (previous >= 0) {
        // The two positions lie 0.8 of the travel apart, which has to come to more than 64 pixels;
        // the first pass has no earlier position to compare with.
        EXPECT_GT(thumb, previous + 64) << "the thumb moves with the value";
      }
      previous = thumb;
      // The comparison point lies 64 pixels towards the far side, which keeps it inside the
      // picture: in one 200 wide, a thumb at 20 is compared with 84 and a thumb at 180 with 116.
      const int away = thumb < picture.m_iWidth / 2 ? thumb + 64 : thumb - 64;
      // The track's rows, below the label's.
      for (int y = slider->m_track.y + 1; y < slider->m_track.y + 4; ++y)
        EXPECT_NE(at(picture, thumb - 3, y), at(picture, away, y)) << "the thumb shows at row " << y << ", at " << position;
    }
  }
}

// The cathode capacitor reads in three digits that count over its range, as the page's
// other values do: its default 1 uF is "1.00 uFarad", not "1.0000 uFarad".
TEST_F(TubeEditor, TheCathodeCapacitorShowsTheDigitsThatCount) {
  open(1);
  qelSlider& ck = *editor->m_pCk;
  EXPECT_EQ(ck.getValue(), 1.0f) << "the triode's default";
  const struct {
    float uF;
    const char* shown;
  } cases[] = {{1.0f, "1.00 uFarad"}, {0.001f, "0.00100 uFarad"}, {0.022f, "0.0220 uFarad"},
               {4.7f, "4.70 uFarad"}, {22.0f, "22.0 uFarad"},     {50.0f, "50.0 uFarad"}};
  // Formats with the slider's own format string and unit, without moving the slider. Trailing
  // zeros count as digits: 0.001 reads "0.00100", and 22 reads "22.0".
  for (const auto& c : cases) EXPECT_EQ(qelSafeFormat(ck.m_sValuePrintf, c.uF, ck.m_sUnit), c.shown) << c.uF;
}

// The internals name a chapter of the user guide for the details: the guide has it.
TEST_F(TubeEditor, TheInternalsPointToAChapterTheGuideHas) {
  Tubeinternalproperties dialog(frame, 10029, "Tube internal properties");
  wxString pointer;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr && text->GetLabel().Contains("chapter"))
      pointer = text->GetLabel();
  ASSERT_FALSE(pointer.empty());
  // The chapter's title is the text between the first pair of double quotes. AfterFirst gives an
  // empty string if there is no quote, which the next assertion catches.
  const wxString chapter = pointer.AfterFirst('"').BeforeFirst('"');
  ASSERT_FALSE(chapter.empty()) << pointer;
  std::ifstream guide(std::string(QEL_SOURCE_DIR) + "/docs/userguide.ms");
  ASSERT_TRUE(guide.good());
  // A numbered heading: ".NH level" and the title on the next line.
  std::string line;
  bool heading = false, found = false;
  while (std::getline(guide, line)) {
    // heading still describes the previous line here. Updating it first would compare the ".NH"
    // line itself with the title, and nothing would match.
    if (heading && line == chapter.utf8_string()) found = true;
    heading = line.rfind(".NH", 0) == 0;
  }
  EXPECT_TRUE(found) << chapter;
}

TEST_F(TubeEditor, ApplySetsUpEveryStageItWasGiven) {
  qelTubeDefaultParams(1, record);
  qelcTube3<float, 0> second;
  stage.setup(44100.0f, &record);
  second.setup(44100.0f, &record);
  struct Row {
    std::vector<II_qelcTube*> stages;
    bool applies;
  };
  // A null entry among the stages is skipped and those after it are still set up. An empty list
  // leaves nothing to apply to, so the button is disabled.
  const Row rows[] = {{{&stage, &second}, true}, {{&stage, nullptr, &second}, true}, {{}, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stages.size());
    editor.reset();
    editor = std::make_unique<TweakModuleTubeV2>(frame, -1, "Tube");
    editor->set(&record, &module, r.stages.data(), static_cast<int32_t>(r.stages.size()), 0);
    EXPECT_EQ(editor->m_pApply->IsEnabled(), r.applies);
    // The voltage depends on the row's size, giving 202, 203 and 200, so a value left over from
    // the row before cannot pass for this one.
    const float volts = 200.0f + static_cast<float>(r.stages.size());
    editor->m_pVpp->setValue(volts);
    EXPECT_EQ(record.fSupplyVolt, volts) << "the edit is in the record at once";
    // One value serves for both stages, because in the row without stages both still hold the 203
    // V applied by the row before.
    const float before = stage.m_params.fSupplyVolt;
    // Sent straight to the handler, so it runs even when the button is disabled; with no stages it
    // must leave both as they are.
    command(wxEVT_BUTTON, 10018);
    const float expected = r.applies ? volts : before;
    EXPECT_EQ(stage.m_params.fSupplyVolt, expected);
    EXPECT_EQ(second.m_params.fSupplyVolt, expected) << "the second stage is set up too";
  }
}

// Follows the path from the factory through the model's binding to the stage, with a real utility
// module instead of the fixture's record and fake.
TEST_F(TubeEditor, ApplyInARealModelsEditorSetsItsStageUp) {
  qelModelRig<float, 0, utl_tube> rig;
  rig.model->prepare();
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  qelRegisterTweakEditors(factory);
  float seen = 0.0f;
  bool feedback = false;
  // Runs in place of the modal loop, while the dialog exists. Everything needed from the dialog is
  // therefore read in here and checked after openBound returns.
  runner.onRun = [&](wxDialog& d) {
    // A cast to a reference throws if the factory built another kind of dialog, so the test cannot
    // go on with the wrong one.
    auto& tube = dynamic_cast<TweakModuleTubeV2&>(d);
    feedback = tube.m_pFeedback != nullptr;  // the utility module offers it
    tube.m_pVpp->setValue(222.0f);
    wxCommandEvent apply(wxEVT_BUTTON, 10018);
    tube.GetEventHandler()->ProcessEvent(apply);
    seen = static_cast<float>(rig.model->stage().m_params.fSupplyVolt);
  };
  ASSERT_TRUE(factory.openBound(frame, *rig.model, qelTweakBinder::tube, 0, "Tube"));
  EXPECT_EQ(runner.titles.back(), "Tube");
  EXPECT_TRUE(feedback);
  EXPECT_EQ(seen, 222.0f);
  // The edit must reach the model's stored state as well as the running stage, which was checked
  // above.
  EXPECT_EQ(rig.model->state().tubeParams.fSupplyVolt, 222.0f);
}

TEST_F(TubeEditor, TransferPlotShowsTheOperatingPoint) {
  open(0);
  editor->m_pCharacter->SetSelection(3);
  int shown = 0;
  wxString unit;
  std::vector<wxString> lines;
  int anchoredAxis = -2, curvePoints = 0;
  // Armed before the button event, since the graph opens inside that handler. The callback copies
  // what it needs while the graph is still there.
  closeNextAutoGraph(
      [&](qelAutoGraph& d) {
        unit = d.m_pGraph->m_unitY[0];
        for (const qelGraphMarker& m : d.m_pGraph->m_markers)
          if (!m.sText.empty()) lines.push_back(m.sText);
        anchoredAxis = d.m_pGraph->m_markers[0].iAxisSet;
        curvePoints = d.m_pGraph->m_curves[0].iCount;
      },
      &shown);
  command(wxEVT_BUTTON, 10031);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(record.iVoicing, 3);  // the character shown is stored first
  EXPECT_EQ(unit, "V (rel)");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].StartsWith("Bias: "));
  EXPECT_TRUE(lines[1].StartsWith("Voltage gain: "));
  EXPECT_TRUE(lines[2].StartsWith("Tube has MU: "));
  EXPECT_TRUE(lines[3].StartsWith("VPP: "));
  EXPECT_EQ(anchoredAxis, 0);
  EXPECT_EQ(curvePoints, 4096);

  // A power stage in circuit 2 is plotted without a voltage unit, and of the four text lines only
  // the MU one remains.
  open(3, [](qelTubeStageParams& p) { p.iCircuit = 2; });
  shown = 0;
  // The callback appends, so the four lines of the first plot have to go first.
  lines.clear();
  closeNextAutoGraph(
      [&](qelAutoGraph& d) {
        unit = d.m_pGraph->m_unitY[0];
        for (const qelGraphMarker& m : d.m_pGraph->m_markers)
          if (!m.sText.empty()) lines.push_back(m.sText);
      },
      &shown);
  // Logging is off for this plot only; the earlier setting is put back so that later tests find it
  // unchanged.
  const bool logging = qelIsLogging();
  qelLogSetEnabled(false);
  command(wxEVT_BUTTON, 10031);
  qelLogSetEnabled(logging);
  EXPECT_EQ(unit, " ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].StartsWith("Tube has MU: "));
}

TEST_F(TubeEditor, BodeShowsOneGraphOfThePrivateStage) {
  open(1);
  int shown = 0;
  wxString caption;
  int points = 0;
  closeNextAutoGraph(
      [&](qelAutoGraph& d) {
        caption = d.GetTitle();
        points = d.m_pGraph->m_curves[0].iCount;
      },
      &shown);
  command(wxEVT_BUTTON, 10115);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caption, "Bode (frequency response)");
  EXPECT_EQ(points, 16384);
  // Nothing has cleared the log since the fixture was built, so this covers binding the editor as
  // well as the plot.
  EXPECT_TRUE(module.log.empty());  // no bracket, no lock
}

// The stages the editor sets up (the previews', the Apply's) take the record as the module
// holds it, while the bound record keeps what it holds: a record that changed beyond the
// sliders under the open editor (a preset loaded meanwhile) plays as the module plays it.
TEST_F(TubeEditor, ApplyAndThePreviewsTakeTheHeldRecord) {
  open(1);
  // Changed after open(), so the range checks made on binding have already run and these values
  // stay in the record.
  record.fClipLimit = -3.0f;
  record.fBiasShiftHz = 0.0f;
  record.fCk = 1.0e6f;
  // heldParams returns a limited copy: -3 is raised to 1, 0 Hz to 25, and a capacitor of 1e6 comes
  // down to 50. Apply hands the stage these values.
  const qelTubeStageParams held = editor->heldParams();
  EXPECT_EQ(held.fClipLimit, 1.0f);
  EXPECT_EQ(held.fBiasShiftHz, 25.0f);
  EXPECT_EQ(held.fCk, 50.0f);
  command(wxEVT_BUTTON, 10018);
  EXPECT_EQ(stage.m_params.fClipLimit, 1.0f);
  EXPECT_EQ(stage.m_params.fBiasShiftHz, 25.0f);
  EXPECT_EQ(stage.m_params.fCk, 50.0f);
  // Limiting works on the copy alone; writing it back would change the user's record without an
  // edit.
  EXPECT_EQ(record.fClipLimit, -3.0f);
  EXPECT_EQ(record.fBiasShiftHz, 0.0f);
  EXPECT_EQ(record.fCk, 1.0e6f);
}

}  // namespace
