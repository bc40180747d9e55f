// The editor dialogs over their logic: built on the shared frame with their ids, slider
// set-ups and lists, and driven by the toolkit's own events.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/TweakModuleCabinetBox.h"
#include "gui/tweak/editors/TweakModuleDB.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "gui/tweak/editors/TweakModuleMiking.h"
#include "gui/tweak/editors/TweakModuleNFB.h"
#include "gui/tweak/editors/TweakModulePowerSupply.h"
#include "gui/tweak/editors/TweakModuleSignalIO.h"
#include "gui/tweak/editors/TweakModuleSpeakers.h"
#include "gui/tweak/editors/TweakModuleTonestack.h"
#include "gui/tweak/editors/TweakModuleTransformer.h"
#include "modules/stages/qelCabinetBoxSettings.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "qelTweakLogicTestKit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstring>
#include <memory>

namespace {

class TweakEditorDialogs : public qelTweakFrameTest {
 protected:
  // A missing id and a control of another class both end as null, since the cast is checked. The
  // expectation only reports the id and lets the test run on, so a caller that must stop on null
  // asserts it itself.
  template <typename W>
  static W* child(wxWindow& dialog, int id) {
    auto* w = dynamic_cast<W*>(dialog.FindWindow(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  // A list choice as the user makes it: the selection, then the list's event.
  static void choose(wxWindow& dialog, int id, int entry) {
    auto* c = child<wxChoice>(dialog, id);
    // Setting a selection from code sends no event in wxWidgets, so the event is built by hand and
    // sent from the list, letting the dialog's own bindings handle it.
    c->SetSelection(entry);
    wxCommandEvent e(wxEVT_CHOICE, id);
    e.SetEventObject(c);
    e.SetInt(entry);
    c->ProcessWindowEvent(e);
  }
  // Setting the box from code sends no event either, hence the same two steps: first the state,
  // then the event, so a handler that reads the control sees the new value.
  static void tick(wxWindow& dialog, int id, bool on) {
    auto* c = child<wxCheckBox>(dialog, id);
    c->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, id);
    e.SetEventObject(c);
    e.SetInt(on);
    c->ProcessWindowEvent(e);
  }
  // A drag step: the slider takes the value, then sends its thumb-track event.
  static void drag(wxWindow& dialog, int id, float value) {
    auto* s = child<qelSlider>(dialog, id);
    s->setValue(value);
    wxScrollEvent e = s->thumbTrackEvent(value);
    s->ProcessWindowEvent(e);
  }
  static void click(wxWindow& dialog, int id) {
    auto* b = child<wxButton>(dialog, id);
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(b);
    b->ProcessWindowEvent(e);
  }

  qelScriptedInput keys;
};

}  // namespace

TEST_F(TweakEditorDialogs, SlidersAreSetUpAsTheirTablesSay) {
  TweakModuleTransformer dialog(frame);
  EXPECT_STREQ(dialog.GetClassInfo()->GetClassName(), L"TweakModuleTransformer");
  EXPECT_TRUE(dialog.IsKindOf(wxCLASSINFO(wxDialog)));
  // Each row holds what one slider must have received from its table; the two rows differ in
  // range, scale, format and tip, so values swapped between sliders would show.
  const struct {
    int id;
    float fLog, minimum, maximum;
    const char* label;
    const char* format;
    const char* tip;
  } rows[] = {{10003, -1.0f, 0.01f, 1.0f, "Matching", "%.2f", "Select a \"dimension\" to match this particular amp."},
              {10004, 8.0f, 0.0001f, 0.1f, "Flux leakage", "%.5f",
               "A smaller leakage yields a fuller but more saturated sound."}};
  for (const auto& row : rows) {
    auto* s = child<qelSlider>(dialog, row.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_fLog, row.fLog);
    EXPECT_EQ(s->m_fMin, row.minimum);
    EXPECT_EQ(s->m_fMax, row.maximum);
    EXPECT_EQ(s->m_sLabel, row.label);
    EXPECT_EQ(s->m_sValuePrintf, row.format);
    EXPECT_EQ(s->GetToolTipText(), wxString::FromUTF8(row.tip));
    EXPECT_FALSE(s->m_bVertical);
    EXPECT_EQ(s->m_iType, 1);
    EXPECT_EQ(s->m_sSkinPath, "skins");
  }
  // The fourth entry of the stored record stays in range, but the matching of -1 is below its
  // slider's minimum of 0.01. Binding replaces it with 0.5, the matched centre, and not with the
  // nearest end.
  qelTransformerSettings record{3, 10.0f, 12000.0f, 0.05f, -1.0f, 0.0f};
  dialog.set(&record);
  EXPECT_EQ(record.fMatching, 0.5f);
  EXPECT_EQ(child<qelSlider>(dialog, 10003)->m_sValuePrintf, "(Matched) %0.2f");
  drag(dialog, 10003, 0.6f);
  EXPECT_EQ(record.fMatching, 0.6f);
  // The read-out format follows the value: 0.5 reads as matched, and a drag to 0.6 must change the
  // text as well as the record.
  EXPECT_EQ(child<qelSlider>(dialog, 10003)->m_sValuePrintf, "(Overmatched) %0.2f");
}

TEST_F(TweakEditorDialogs, PowerSupplyTemplateThroughTheList) {
  TweakModulePowerSupply dialog(frame);
  qelPowerSupplySettings record{};
  // Starting from entry 4, whose sliders are enabled, makes the later change to entry 0 visible in
  // both the record and the enabling.
  setPowerSupplyTemplate(4, &record);
  dialog.set(&record);
  EXPECT_EQ(child<wxChoice>(dialog, 10119)->GetSelection(), 4);
  EXPECT_EQ(child<wxChoice>(dialog, 10119)->GetString(1), "Tube sagging");
  choose(dialog, 10119, 0);
  EXPECT_EQ(record.templateIndex, 0);
  EXPECT_EQ(record.chargeSpeed, 0.0008f);
  for (int id : {10000, 10001, 10002, 10003}) EXPECT_FALSE(child<qelSlider>(dialog, id)->IsEnabled()) << id;
  click(dialog, 10027);
  EXPECT_EQ(dialog.GetReturnCode(), 1);
}

TEST_F(TweakEditorDialogs, SignalIOChoiceFiresForItsSlotOnly) {
  TweakModuleSignalIO dialog(frame);
  // Counts how often the editor hands its settings to the stage, which lets the test check that
  // each edit applies exactly once.
  struct : II_qelcSignalIO {
    void applySettings(const qelSignalIOSettings&) override { ++applies; }
    int applies = 0;
  } stage;
  qelSignalIOSettings record{};
  record.inputLevel = 0.1f;
  for (int k = 0; k < 3; ++k) {
    record.inputSection[k].settings = {1000.0f, 0.0f, 0.7f, 0.0f, 1};
    record.outputSection[k].settings = {1000.0f, 0.0f, 0.7f, 0.0f, 1};
  }
  // Output 3 gets a type of its own, so a choice made for input 2 that also wrote to other slots
  // would be noticed.
  record.outputSection[2].settings.type = 10;
  for (int k = 0; k < 3; ++k) record.inputOn[k] = record.outputOn[k] = 2006;
  dialog.set(&record, &stage);
  // Binding already applies once. The choice, the untick and the frequency drag bring the count to
  // 4, and the level drag to 5.
  EXPECT_EQ(stage.applies, 1);
  // List entries count from 0 and stored types from 1, so entry 4 becomes type 5. That type has no
  // gain, which is why the slot's gain slider must be disabled afterwards.
  choose(dialog, 10004, 4);  // input 2: "High pass"
  EXPECT_EQ(record.inputSection[1].settings.type, 5);
  EXPECT_EQ(record.outputSection[2].settings.type, 10) << "another slot keeps its type";
  EXPECT_FALSE(child<qelSlider>(dialog, 10006)->IsEnabled());
  tick(dialog, 10028, false);  // output 3 off
  EXPECT_EQ(record.outputOn[2], 0);
  drag(dialog, 10005, 20.0f);
  EXPECT_EQ(record.inputSection[1].settings.frequency, 20.0f);
  EXPECT_EQ(stage.applies, 4);
  // Zero lies below the slider's range, so the record receives 0.01 and the stage is still applied
  // once.
  drag(dialog, 10002, 0.0f);
  EXPECT_EQ(record.inputLevel, 0.01f);
  EXPECT_EQ(stage.applies, 5);
}

TEST_F(TweakEditorDialogs, GenfilterMarksAndLiveFilters) {
  qelCountingModule module;
  TweakModuleGenfilter dialog(frame, wxID_ANY, "Tweak");
  dialog.setModule(&module);
  qelFilterSettings record{1000.0f, 3.0f, 0.7f, 0.0f, 1};
  qelcGenfilter<double, 1> filter(1, 44100.0);
  filter.applySettings(record);
  // Binding goes through the interface, the same way a module's filter binder reaches the dialog.
  II_miscFilterEditor& editor = dialog;
  editor.set(&record, &filter, 1, 0x20002);
  EXPECT_FALSE(child<qelSlider>(dialog, 10000)->IsEnabled());
  bool legend = false, marker = false;
  // The two texts are found by label and colour among the children; both must match on the same
  // control, so a legend in the default colour does not count.
  for (wxWindow* w : dialog.GetChildren()) {
    auto* t = dynamic_cast<wxStaticText*>(w);
    if (t == nullptr) continue;
    legend |= t->GetLabel() == "* Through controller" && t->GetForegroundColour() == wxColour(150, 0, 0);
    marker |= t->GetLabel() == " *" && t->GetForegroundColour() == wxColour(150, 0, 0);
  }
  EXPECT_TRUE(legend);
  EXPECT_TRUE(marker);
  drag(dialog, 10128, 440.0f);
  EXPECT_EQ(filter.frequency, 440.0);
  EXPECT_EQ(module.locks, 1);
  // Entry 0 is a type that normally enables the gain slider, so this shows that the controller
  // option outranks the type.
  choose(dialog, 10025, 0);
  EXPECT_FALSE(child<qelSlider>(dialog, 10000)->IsEnabled()) << "a controller's gain stays disabled";
}

TEST_F(TweakEditorDialogs, TonestackCloseBoxStoresAndEndsTheModalLoop) {
  TweakModuleTonestack dialog(frame, wxID_ANY, "Tonestack");
  qelTonestackSettings record{};
  record.iType = 1;
  II_miscTonestackEditor& editor = dialog;
  editor.set(&record);
  auto* list = child<wxChoice>(dialog, 10086);
  EXPECT_EQ(list->GetCount(), 22u);
  // List position and stored type are different numbers here: type 1 sits at entry 2, and entry 21
  // carries type 22 as its client data. Code that converts between them must go through the client
  // data, not through an offset.
  EXPECT_EQ(list->GetSelection(), 2);
  EXPECT_EQ(reinterpret_cast<intptr_t>(list->GetClientData(21)), 22);
  // A real modal loop: the close box must end it (a timer ends it otherwise, with -7).
  wxTimer fallback;
  fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(-7); });
  // ShowModal blocks, so the steps are queued beforehand and run once its loop handles events. The
  // fallback timer starts before the close, so a close that fails to end the loop gives -7 instead
  // of hanging the test.
  dialog.CallAfter([&] {
    list->SetSelection(0);
    fallback.StartOnce(3000);
    dialog.Close();
  });
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  fallback.Stop();
  // The selection was changed without an event, so type 9, which belongs to entry 0, can only have
  // been stored while the dialog was closing.
  EXPECT_EQ(record.iType, 9);
}

TEST_F(TweakEditorDialogs, CabinetSpeakersMicrophoneWriteWhenTheySay) {
  {
    TweakModuleCabinetBox dialog(frame);
    qelCabinetBoxSettings record{0.12f * 2.56f, 0.2f * 2.56f, 0.1f * 2.56f};
    // The copy is compared byte for byte after a drag and a close, so a write to any of the
    // dimensions, even a rounded one, would fail.
    const qelCabinetBoxSettings before = record;
    dialog.setStruct(&record);
    drag(dialog, 10000, 30.0f);
    dialog.Close();
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0) << "the close box writes nothing";
  }
  {
    TweakModuleSpeakers dialog(frame);
    qelSpeakerSettings record{};
    record.count = 2;
    int32_t type = 4;
    dialog.set(&record, &type);
    EXPECT_EQ(child<wxChoice>(dialog, 10081)->GetStringSelection(), "Heavenly Green 12\"");
    // The count list and the type list store differently: entry 2 becomes a count of 4, while the
    // speaker type is the entry number itself, so entry 1 stores 1.
    choose(dialog, 10025, 2);
    choose(dialog, 10081, 1);
    dialog.Close();
    EXPECT_EQ(record.count, 4);
    EXPECT_EQ(type, 1);
  }
  {
    TweakModuleMiking dialog(frame);
    qelMikingSettings record{1.0f, 0.5f, 0.7f, 1, 8};
    dialog.set(&record);
    EXPECT_EQ(child<wxChoice>(dialog, 10025)->GetStringSelection(), "UX87 Cardioid");
    EXPECT_EQ(child<wxChoice>(dialog, 10025)->GetCount(), 21u);
    // Entry 0 switches the microphone off. The model number 8 must survive this, so that the
    // earlier choice is still in the record.
    choose(dialog, 10025, 0);
    click(dialog, 10027);
    EXPECT_EQ(record.on, 0);
    EXPECT_EQ(record.model, 8);
    EXPECT_EQ(dialog.GetReturnCode(), 0);
  }
}

TEST_F(TweakEditorDialogs, NFBAndLevelFollowTheirControls) {
  {
    TweakModuleNFB dialog(frame);
    // One float holds both controls: its sign is the tick box and its size the slider. Thus -2.5
    // opens ticked, a drag to 4 stores -4, and unticking turns that into +4.
    float coefficient = -2.5f;
    dialog.set(&coefficient, nullptr);
    EXPECT_TRUE(child<wxCheckBox>(dialog, 10110)->GetValue());
    drag(dialog, 10001, 4.0f);
    EXPECT_EQ(coefficient, -4.0f);
    tick(dialog, 10110, false);
    EXPECT_EQ(coefficient, 4.0f);
  }
  {
    qelCountingModule module;
    TweakModuleDB dialog(frame, wxID_ANY, "Level");
    dialog.setModule(&module);
    float level = 0.0f;
    // The arrays start with values that no correct result resembles, so an element left unwritten
    // is noticed. A level of 6 gives a gain near 2 and its reciprocal near 0.5; the checks look at
    // different elements to cover the whole count.
    double gains[2] = {7, 7}, inverse[2] = {9, 9};
    dialog.set(&level, gains, inverse, 2);
    drag(dialog, 10001, 6.0f);
    EXPECT_EQ(level, 6.0f);
    EXPECT_NEAR(gains[1], 2.0, 0.002);
    EXPECT_NEAR(inverse[0], 0.5, 0.001);
    EXPECT_EQ(module.locks, 1);
  }
}
