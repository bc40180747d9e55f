/*
 * Checks the measurement windows against a fake module whose kind determines its response and
 * whose log records the calls made on it. Most tests build a window, call set, which measures at
 * once, and read axes, curves, markers and labels from its graph without a modal loop. Auto graphs
 * do run modally, so a test that expects one queues closeNextAutoGraph before the blocking call
 * and copies results out in its callback. Axis stretch, tone and burst length outlive the windows,
 * and tests that change them put them back.
 */
#include "convolver/measure/qelBodeFlogger.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/measure/TweakModuleFrequencyResponse.h"
#include "gui/tweak/measure/TweakModuleIR.h"
#include "gui/tweak/measure/TweakModuleOscilloscope.h"
#include "gui/tweak/measure/TweakModuleThdAnalysis.h"
#include "gui/tweak/measure/TweakModuleTransient.h"
#include "gui/tweak/measure/qelAutoGraph.h"
#include "gui/tweak/measure/qelBodeDisplay.h"
#include "framework/II_miscTweakPages.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/framework/tweak/tweakPageEntry.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include "../controls/qelControlTestKit.h"
#include "qelAutoGraphCloser.h"
#include "support/qelFakeMeasuredModule.h"
#include "support/qelRecordingModalRunner.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/choice.h>
#include <wx/stattext.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace {

using Kind = qelFakeMeasuredModule::Kind;

class MeasureDialogs : public qelControlWindowTest {};

// A flat curve gets an axis from 64 dB below its level to 1 dB above: gain 2 is about 6 dB, hence
// -58 to 7. Silence is expected on the same magnitude axis as unity, but with its phase at 90
// degrees, so the upper phase limit becomes 90 + 57.3 = 147.3 while the lower stays at -57.3.
TEST_F(MeasureDialogs, FrequencyResponseAxesAndBracket) {
  // The phase in degrees: its span widened by 1 rad (57.3 degrees) on each side.
  struct Row {
    Kind kind;
    double value;
    float magFrom, magTo, phaseFrom, phaseTo;
  } rows[] = {
      {Kind::kGain, 2.0, -58.0f, 7.0f, -57.29578f, 57.29578f},
      {Kind::kIdentity, 1.0, -64.0f, 1.0f, -57.29578f, 57.29578f},
      {Kind::kSilent, 0.0, -64.0f, 1.0f, -57.29578f, 147.29578f},
  };
  for (const Row& row : rows) {
    qelFakeMeasuredModule module(row.kind, row.value);
    TweakModuleFrequencyResponse dialog(frame, -1, "Frequency response");
    dialog.set(&module);
    // The whole measurement has to sit inside one begin/end pair, so these must be the outermost
    // log entries.
    EXPECT_EQ(module.log.front(), "begin");
    EXPECT_EQ(module.log.back(), "end");
    const qelGraph& g = *dialog.m_pGraph;
    EXPECT_NEAR(g.m_fMinY[0], row.magFrom, 0.01f);
    EXPECT_NEAR(g.m_fMaxY[0], row.magTo, 0.01f);
    EXPECT_NEAR(g.m_fMinY[1], row.phaseFrom, 1e-3f);
    EXPECT_NEAR(g.m_fMaxY[1], row.phaseTo, 1e-3f);
    EXPECT_EQ(g.m_fMaxX[0], 22050.0f);
    EXPECT_EQ(g.m_curves[0].iCount, 4096);
    EXPECT_EQ(g.m_unitY[1], "Phase");
    EXPECT_NEAR(g.m_curves[1].pSamples[0], row.kind == Kind::kSilent ? 90.0f : 0.0f, 1e-3f) << "in degrees";
  }
}

// Both spectrum plots mark whole dB, degrees and round frequencies, the way one shared
// set-up gives them: "-10", "45°", "1k", never "-363.6m" or "136.3".
TEST_F(MeasureDialogs, SpectrumPlotsLabelWholeDecibelsDegreesAndRoundFrequencies) {
  qelFakeMeasuredModule module;
  TweakModuleFrequencyResponse response(frame, -1, "Frequency response");
  TweakModuleIR ir(frame, -1, "Save as IR...");
  response.set(&module);
  ir.set(&module);
  for (const qelGraph* g : {response.m_pGraph, ir.m_pGraph}) {
    EXPECT_EQ(g->m_yDivisions[0], qelGraphDivisions::Kind::Decimal);
    EXPECT_EQ(g->m_yDivisions[1], qelGraphDivisions::Kind::Degrees);
    EXPECT_EQ(g->m_xDivisions, qelGraphDivisions::Kind::Frequency);
  }
  // Labels are multiples of a round step that lie inside the axis limits, so the limits themselves
  // need not be labelled: from -64 to 6 in steps of 10 the first is -60 and the last 0.
  std::vector<wxString> labels;
  for (const auto& t : qelGraphDivisions::round(ir.m_pGraph->m_fMinY[0], ir.m_pGraph->m_fMaxY[0], 11,
                                                ir.m_pGraph->m_yDivisions[0]))
    labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<wxString>{"-60", "-50", "-40", "-30", "-20", "-10", "0"})) << "-64 .. 6 dB";
  labels.clear();
  for (const auto& t : qelGraphDivisions::round(ir.m_pGraph->m_fMinY[1], ir.m_pGraph->m_fMaxY[1], 11,
                                                ir.m_pGraph->m_yDivisions[1]))
    labels.push_back(t.label);
  std::vector<wxString> degrees;
  // The degree sign is converted explicitly from UTF-8, so the expected text does not depend on
  // the locale. Steps of 15 stop at 45 because 60 lies beyond the 57.3 degree limit.
  for (const char* d : {"-45", "-30", "-15", "0", "15", "30", "45"}) degrees.push_back(d + wxString::FromUTF8("\xC2\xB0"));
  EXPECT_EQ(labels, degrees) << "a flat phase, -57.3 .. 57.3 degrees";
}

TEST_F(MeasureDialogs, AxisStretchIsSharedBetweenTheTwoSpectrumDialogs) {
  qelFakeMeasuredModule module;
  // Set before the window is built, as the slider takes its starting position from this shared
  // value.
  measurementAxisAlinearity = 4.5f;
  {
    TweakModuleFrequencyResponse dialog(frame, -1, "Frequency response");
    dialog.set(&module);
    EXPECT_EQ(dialog.m_pSlider->getValue(), 4.5f);
    dialog.m_pSlider->setValue(7.0f);
    // Moving the slider from code does not notify the dialog; this event makes it read the new
    // position, redraw and store the stretch.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, 10000);
    dialog.GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(dialog.m_pGraph->m_fAlinearityX[1], 7.0f);
  }
  EXPECT_EQ(measurementAxisAlinearity, 7.0f);
  // The first window is destroyed by now, so 7.0 can only have arrived through the shared
  // variable.
  TweakModuleIR ir(frame, -1, "Save as IR...");
  ir.set(&module);
  EXPECT_EQ(ir.m_pGraph->m_fAlinearityX[0], 7.0f);
  // Puts back the value set at the start so that later tests do not inherit a stretch of 7.
  measurementAxisAlinearity = 4.5f;
}

TEST_F(MeasureDialogs, ImpulseResponseReadoutAndSave) {
  qelFakeMeasuredModule module;
  TweakModuleIR dialog(frame, -1, "Save as IR...");
  dialog.set(&module);
  EXPECT_EQ(dialog.m_pReadout->GetLabel(), "44100 Hz, Stereo, 32 bit float.");
  EXPECT_NEAR(dialog.m_pGraph->m_fMaxY[1], 57.29578f, 1e-3f);

  const std::string dir = qelTestMakeTempDir("ir");
  // Collects the messages that saving raises, so it has to exist before the first saveTo.
  qelTestMessagePresenter messages;
  // The .txt ending is replaced by .wav, as the next line shows by opening identity.wav.
  ASSERT_TRUE(dialog.saveTo(dir + "/identity.txt"));
  // Opening at the end makes tellg return the file size: a 44 byte header plus two channels of 4
  // byte floats, since the identity response shrinks to a single frame.
  std::ifstream saved(dir + "/identity.wav", std::ios::binary | std::ios::ate);
  ASSERT_TRUE(saved.good());
  EXPECT_EQ(static_cast<long>(saved.tellg()), 44 + 8);  // one stereo frame
  EXPECT_TRUE(messages.shown.empty());

  // Both responses are refused: saveTo returns false, no file appears and one message is raised
  // for each, which makes the two counted below.
  for (Kind k : {Kind::kSilent, Kind::kOpposite}) {
    qelFakeMeasuredModule quiet(k);
    dialog.set(&quiet);
    EXPECT_FALSE(dialog.saveTo(dir + "/quiet"));
    EXPECT_FALSE(std::ifstream(dir + "/quiet.wav").good());
  }
  ASSERT_EQ(messages.shown.size(), 2u);

  // Measures the identity module again. With the last quiet response still loaded, the save would
  // be refused for that reason and never reach the attempt to create the file.
  dialog.set(&module);
  EXPECT_FALSE(dialog.saveTo(dir + "/no/such/dir/ir.wav"));
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown.back().text, "Could not create file.");
}

// Save! chooses in the data folder's impulses, made when missing: the folder the cabinet's
// picker lists first, so a saved impulse is there to be played.
TEST_F(MeasureDialogs, ImpulsesAreSavedWhereTheCabinetFindsThem) {
  const std::string data = qelTestMakeTempDir("ir-data");
  qelSetInstallationDir(data);
  qelSetDataDir("");
  const wxString folder = TweakModuleIR::impulseFolder();
  EXPECT_EQ(folder, wxString::FromUTF8(qelDataFilePath("/impulses")));
  EXPECT_TRUE(wxDirExists(folder)) << "made for the first save";
  const std::vector<std::string> picked = qelShippedFolders("/impulses");
  ASSERT_FALSE(picked.empty());
  EXPECT_EQ(wxString::FromUTF8(picked.front()), folder);
  // Returns to the regular test data folder, since the directories set above apply beyond this
  // test.
  qelUseTestDataDir();
}

// Save! starts in the impulses folder and lets the user go up to the home folder: the
// selector's root is home when the impulses lie below it, else the folder holding both.
TEST(ImpulseSaveFolder, TheRootHoldsTheImpulsesAndTheHomeFolder) {
  // Trailing slashes make no difference on either path. The common folder is found by whole path
  // components, not characters: /tmp/tmp.data and /tmp/tmp.home share the text "/tmp/tmp." but
  // their root is /tmp. Paths with nothing in common fall back to "/".
  const struct {
    const char* start;
    const char* home;
    const char* root;
  } rows[] = {
      {"/home/u/.local/share/tj/impulses", "/home/u", "/home/u"},
      {"/home/u/.local/share/tj/impulses", "/home/u/", "/home/u"},
      {"/home/u/impulses/", "/home/u", "/home/u"},
      {"/tmp/tmp.data/impulses", "/tmp/tmp.home", "/tmp"},
      {"/srv/tj/impulses", "/home/u", "/"},
      {"/home/u", "/home/u", "/home/u"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    EXPECT_EQ(TweakModuleIR::saveRoot(row.start, row.home), row.root);
  }
}

TEST_F(MeasureDialogs, DistortionListsRememberTheirChoicesAndMarkTheLines) {
  qelFakeMeasuredModule module;
  {
    TweakModuleThdAnalysis dialog(frame, -1, "Harmonic Distortion Analysis");
    EXPECT_EQ(dialog.m_pToneChoice->GetStringSelection(), "150 Hz");
    EXPECT_EQ(dialog.m_pLevelChoice->GetStringSelection(), "0 dB");
    EXPECT_EQ(dialog.m_pHarmonicsChoice->GetStringSelection(), "6 harmonics");
    EXPECT_EQ(dialog.m_pLevelChoice->GetCount(), 11u);
    dialog.set(&module);
    const qelGraph& g = *dialog.m_pGraph;
    // The first marker is the fundamental, built from the chosen tone and its measured level; it
    // belongs to the left axis set.
    EXPECT_EQ(g.m_markers[0].sText, "Fundamental (150 Hz) 0.0 dB");
    EXPECT_EQ(g.m_markers[0].iAxisSet, 0);
    EXPECT_EQ(g.m_fMinY[0], -124.0f);
    dialog.m_pToneChoice->SetStringSelection("1000 Hz");
    // Selecting by string raises no event, so the handler that stores the new tone has to be
    // triggered by hand.
    wxCommandEvent pick(wxEVT_CHOICE, 10035);
    dialog.GetEventHandler()->ProcessEvent(pick);
  }
  TweakModuleThdAnalysis next(frame, -1, "Harmonic Distortion Analysis");
  EXPECT_EQ(next.m_pToneChoice->GetStringSelection(), "1000 Hz");
  // Restores the 150 Hz that the first check in this test relies on.
  thdToneFrequency = 150.0f;
}

TEST_F(MeasureDialogs, OscilloscopeRunsTheModuleOrAPrivateStage) {
  qelFakeMeasuredModule module(Kind::kGain, 2.0);
  TweakModuleOscilloscope dialog(frame, -1, "Oscilloscope");
  EXPECT_EQ(dialog.m_pLevelChoice->GetCount(), 19u);
  EXPECT_EQ(dialog.m_pPeriodsChoice->GetStringSelection(), "4 periods");
  dialog.set(&module, nullptr);
  // The lock is taken inside the measurement bracket and released before it ends. The middle block
  // is the visible one: 588 frames at 44100 Hz last 13.333 ms, the time axis checked below, and
  // four periods in that time make a 300 Hz tone.
  EXPECT_EQ(module.log, (std::vector<std::string>{"begin", "lock", "frames 1024/1", "frames 588/1", "frames 1024/1",
                                                  "unlock", "end"}));
  const qelGraph& g = *dialog.m_pGraph;
  EXPECT_NEAR(g.m_fMaxX[0], 13.333f, 0.001f);
  EXPECT_NEAR(g.m_fMaxY[0], 3.0f, 1e-3f);  // 1.5 x the output's peak of 2
  EXPECT_NEAR(g.m_fMaxY[1], 1.5f, 1e-3f);
  EXPECT_EQ(g.m_markers[1].sText, "Input (Blue)");

  qelFakeMeasuredModule silent(Kind::kSilent);
  // The reference g still points at the same graph, so the checks that follow see the result of
  // this second measurement.
  dialog.set(&silent, nullptr);
  EXPECT_EQ(g.m_fMinY[0], -1.0f);  // an empty range widened
  EXPECT_EQ(g.m_fMaxY[0], 1.0f);

  qelcTube3<float, 0> stage;
  qelTubeStageParams p;
  qelTubeDefaultParams(0, p);
  // The stage needs its sample rate and parameters before the dialog can run audio through it.
  stage.setup(44100.0f, &p);
  qelFakeMeasuredModule owner;
  dialog.set(&owner, &stage);
  // When a stage is passed, only the stage is driven; the owning module must not be bracketed,
  // locked or processed.
  EXPECT_TRUE(owner.log.empty());
  EXPECT_GT(g.m_fMaxY[0], 0.0f);
}

TEST_F(MeasureDialogs, TransientBurstLength) {
  qelFakeMeasuredModule module;
  // Must be set before construction, because the constructor picks the matching list entry from
  // it.
  TweakModuleTransient::s_fAnalysisLength = 10.0f;
  TweakModuleTransient dialog(frame, -1, "Transient");
  EXPECT_EQ(dialog.m_pAnalysisChoice->GetStringSelection(), "10 ms");
  EXPECT_EQ(dialog.m_pTransientChoice->GetStringSelection(), "100 ms");
  dialog.set(&module, nullptr);
  // 10 ms at 44100 Hz is 441 frames, processed in exactly one block of that size.
  EXPECT_EQ(module.countOf("frames 441/1"), 1);
  EXPECT_NEAR(dialog.m_pGraph->m_fMaxX[0], 10.0f, 1e-4f);
  TweakModuleTransient::s_fAnalysisLength = 1000.0f;
}

// The labels a plot's round divisions give its axis set (the left one for 0).
std::vector<wxString> yLabels(const qelGraph& g, int set) {
  std::vector<wxString> out;
  // Rebuilds the labels from the graph's own limits and division kind, with the same count of 11
  // as the spectrum test, so it checks the values set on the graph and not its drawn pixels.
  for (const auto& t : qelGraphDivisions::round(g.m_fMinY[set], g.m_fMaxY[set], 11, g.m_yDivisions[set])) out.push_back(t.label);
  return out;
}
std::vector<wxString> xLabels(const qelGraph& g) {
  std::vector<wxString> out;
  // The time range is read from axis set 0, while the division kind is a single value for the
  // whole graph.
  for (const auto& t : qelGraphDivisions::round(g.m_fMinX[0], g.m_fMaxX[0], 11, g.m_xDivisions)) out.push_back(t.label);
  return out;
}

// The waveform windows mark round volts and round times, as the spectrum plots mark whole
// dB: "0.5" and "100", never "695.8m" or "58.8". A unity module's burst at 0 dB peaks at
// 1 V, so both level axes run to 1.5 times that.
TEST_F(MeasureDialogs, TransientAndOscilloscopeLabelRoundVoltsAndRoundTimes) {
  qelFakeMeasuredModule module;
  // The burst's samples peak just under 1 V, so the axes end just inside 1.5 V.
  const std::vector<wxString> volts{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
  const struct {
    float analysis;
    std::vector<wxString> times;
  } lengths[] = {
      {10.0f, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {1000.0f, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
  };
  for (const auto& length : lengths) {
    SCOPED_TRACE(length.analysis);
    // Each length needs a new dialog, as the choice is read while the window is built.
    TweakModuleTransient::s_fAnalysisLength = length.analysis;
    TweakModuleTransient dialog(frame, -1, "Transient");
    dialog.set(&module, nullptr);
    const qelGraph& g = *dialog.m_pGraph;
    EXPECT_EQ(g.m_xDivisions, qelGraphDivisions::Kind::Decimal);
    EXPECT_EQ(xLabels(g), length.times);
    EXPECT_EQ(yLabels(g, 0), volts);
    EXPECT_EQ(yLabels(g, 1), volts);
  }
  // Back to the one second length, so the short burst is not carried into later tests.
  TweakModuleTransient::s_fAnalysisLength = 1000.0f;
  TweakModuleOscilloscope scope(frame, -1, "Oscilloscope");
  scope.set(&module, nullptr);
  EXPECT_EQ(scope.m_pGraph->m_xDivisions, qelGraphDivisions::Kind::Decimal);
  EXPECT_EQ(scope.m_pGraph->m_yDivisions[0], qelGraphDivisions::Kind::Decimal);
  EXPECT_EQ(scope.m_pGraph->m_yDivisions[1], qelGraphDivisions::Kind::Decimal);
}

// The slider under the spectrum plots says what it does.
TEST_F(MeasureDialogs, TheFrequencyAxisSliderIsLabelled) {
  TweakModuleFrequencyResponse response(frame, -1, "Frequency response");
  TweakModuleIR ir(frame, -1, "Save as IR...");
  for (const qelSlider* slider : {response.m_pSlider, ir.m_pSlider}) {
    EXPECT_EQ(slider->m_sLabel, "Frequency axis stretch (more room for the low frequencies)");
    EXPECT_FALSE(slider->GetToolTipText().empty());
    // The stretch values used elsewhere in these tests, 4.5 and 7, fall within this range.
    EXPECT_EQ(slider->m_fMin, 1.0f);
    EXPECT_EQ(slider->m_fMax, 12.0f);
    EXPECT_GE(slider->GetSize().y, slider->m_iImageHeight + 12) << "room for the label above the track";
  }
}

// Every measurement window with both keys puts Refresh left of Done, on one row.
TEST_F(MeasureDialogs, RefreshStandsLeftOfDoneInEveryWindow) {
  const struct {
    const char* name;
    // A callable instead of a ready window, so each dialog is created only in its own turn of the
    // loop and destroyed before the next one.
    std::function<wxDialog*()> make;
    // The frequency response window uses a different Refresh id from the other three, so the id is
    // part of the row.
    int refreshId;
  } windows[] = {
      {"Oscilloscope", [this] { return new TweakModuleOscilloscope(frame, -1, "Oscilloscope"); }, 10033},
      {"Transient", [this] { return new TweakModuleTransient(frame, -1, "Transient"); }, 10033},
      {"Distortion", [this] { return new TweakModuleThdAnalysis(frame, -1, "Harmonic Distortion Analysis"); }, 10033},
      {"Frequency response", [this] { return new TweakModuleFrequencyResponse(frame, -1, "Frequency response"); },
       10001},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    wxDialog* dialog = w.make();
    // The windows are never shown, so the sizers have to be run by hand before any position is
    // meaningful.
    dialog->Layout();
    wxWindow* refresh = dialog->FindWindow(w.refreshId);
    // Done carries the standard cancel id, which wxWidgets also ties to the Escape key.
    wxWindow* done = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(refresh, nullptr);
    ASSERT_NE(done, nullptr);
    const wxRect r = refresh->GetRect(), d = done->GetRect();
    EXPECT_LT(r.GetRight(), d.GetLeft());
    // Compares vertical centres with two pixels of slack, so buttons of slightly different height
    // still count as one row.
    EXPECT_NEAR(r.y + r.height / 2, d.y + d.height / 2, 2);
    // Top-level windows are released through Destroy, which lets wxWidgets finish with pending
    // events before deleting them.
    dialog->Destroy();
  }
}

TEST_F(MeasureDialogs, AutoGraphFitsEachAxisAndGatesOnKeys) {
  // The span is 4 - 2 = 2 and a tenth of it is added on each side, giving the limits 1.8 and 4.2
  // expected below.
  const float curve[3] = {2.0f, 3.0f, 4.0f};
  int shown = 0;
  float from = 0, to = 0;
  bool axisOneUsed = true;
  closeNextAutoGraph(
      [&](qelAutoGraph& d) {
        from = d.m_pGraph->m_fMinY[0];
        to = d.m_pGraph->m_fMaxY[0];
        // The second curve is passed as null, so axis set 1 must hold no samples.
        axisOneUsed = d.m_pGraph->m_curves[1].iCount > 0;
      },
      &shown);
  qelAutoGraph::showCurves(frame, curve, 3, 0.0f, 10.0f, WXK_RETURN, static_cast<const float*>(nullptr), -1.0f, "V",
                           "", "Hz", "Plot");
  EXPECT_EQ(shown, 1);
  EXPECT_NEAR(from, 1.8f, 1e-6f);
  EXPECT_NEAR(to, 4.2f, 1e-6f);
  EXPECT_FALSE(axisOneUsed);

  // From here the key state is scripted. No closer is queued for the next two calls, so a graph
  // that opened by mistake would sit in its modal loop and stall the test.
  qelScriptedInput keys;
  shown = 0;
  qelAutoGraph::showCurves(frame, curve, 3, 0.0f, 10.0f, 'A', static_cast<const float*>(nullptr), -1.0f, "V", "",
                           "Hz", "Plot");
  keys.ctrl = true;  // Ctrl alone is not enough
  qelAutoGraph::showCurves(frame, curve, 3, 0.0f, 10.0f, 'A', static_cast<const float*>(nullptr), -1.0f, "V", "",
                           "Hz", "Plot");
  EXPECT_EQ(shown, 0);
  // Also catches a graph that was created but not run, or not destroyed after the first call.
  for (wxWindow* w : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<qelAutoGraph*>(w), nullptr);
}

TEST_F(MeasureDialogs, AutoGraphKeepsTwelveMarkers) {
  qelAutoGraph dialog(frame, -1, "Tube transfer function");
  // Indices 0 to 11 fill the twelve places; the thirteenth marker is dropped and must not
  // overwrite an earlier one.
  for (int i = 0; i < 13; ++i) dialog.addMarker(0, 0, wxString::Format("line %d", i), false, -1);
  EXPECT_EQ(dialog.m_pGraph->m_markers[11].sText, "line 11");
  for (const qelGraphMarker& m : dialog.m_pGraph->m_markers) EXPECT_NE(m.sText, "line 12");
}

TEST_F(MeasureDialogs, BodeResultsShowOneGraphPerProbe) {
  qelBodeFlogger<double, 1> recorder;
  for (int i = 0; i < 40960; ++i) {
    double x = 0.0;
    // The call for the reference point, marked -1, writes the test signal through the pointer.
    // Without that x would stay 0 and the doubled output would carry no gain to measure.
    recorder.flog(&x, true, -1, "");
    double y = 2.0 * x;
    recorder.flog(&y, true, 959, "");
  }
  int shown = 0;
  wxString caption;
  float mid = 0;
  // Queued first, as showResults does not return until the graph is closed.
  closeNextAutoGraph(
      [&](qelAutoGraph& d) {
        caption = d.GetTitle();
        // A flat curve has its axis widened equally on both sides, so the midpoint recovers the
        // level: 8.656 * ln 2 = 5.99988.
        mid = d.m_pGraph->m_fMinY[0] + (d.m_pGraph->m_fMaxY[0] - d.m_pGraph->m_fMinY[0]) / 2;
      },
      &shown);
  qelBodeDisplay::showResults(recorder, frame, "Bode (frequency response)");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caption, "Bode (frequency response)");
  EXPECT_NEAR(mid, 5.99988f, 1e-3f);  // a flat curve, widened around its value
  qelBodeDisplay::showResults(recorder, nullptr, "x");  // no parent: nothing
}

// The Bode window is marked as the other spectrum plots: whole dB, the phase in degrees
// and round frequencies. A stage that delays by one sample turns the phase by a quarter
// turn at a quarter of the rate: -90 degrees there, not -1.57.
TEST_F(MeasureDialogs, BodeResultsShowWholeDecibelsDegreesAndRoundFrequencies) {
  // Without delay the phase must be 0, which shows that the 90 degrees of the second pass come
  // from the delay alone.
  for (const int delay : {0, 1}) {
    SCOPED_TRACE(delay);
    qelBodeFlogger<double, 1> recorder;
    double previous = 0.0;
    for (int i = 0; i < 40960; ++i) {
      double x = 0.0;
      recorder.flog(&x, true, -1, "");
      // The output is computed before previous takes the new sample; in the opposite order the
      // delay would vanish.
      double y = delay == 0 ? 2.0 * x : 2.0 * previous;
      previous = x;
      recorder.flog(&y, true, 959, "");
    }
    // Filled inside the callback, because the graph they come from is gone when showResults
    // returns.
    qelGraphDivisions::Kind kinds[3] = {};
    int shown = 0;
    wxString phaseUnit;
    float phase = 0.0f;
    closeNextAutoGraph(
        [&](qelAutoGraph& d) {
          const qelGraph& g = *d.m_pGraph;
          kinds[0] = g.m_yDivisions[0];
          kinds[1] = g.m_yDivisions[1];
          kinds[2] = g.m_xDivisions;
          phaseUnit = g.m_unitY[1];
          // The bins run from zero to half the sample rate, so the middle one lies at a quarter of
          // the rate, where one sample is a quarter of a period.
          phase = g.m_curves[1].pSamples[g.m_curves[1].iCount / 2];
        },
        &shown);
    qelBodeDisplay::showResults(recorder, frame, "Bode (frequency response)");
    // Stops here if no graph appeared, as the values below would then be only their initial ones.
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(kinds[0], qelGraphDivisions::Kind::Decimal);
    EXPECT_EQ(kinds[1], qelGraphDivisions::Kind::Degrees);
    EXPECT_EQ(kinds[2], qelGraphDivisions::Kind::Frequency);
    EXPECT_EQ(phaseUnit, "Phase");
    EXPECT_NEAR(std::fabs(phase), delay == 0 ? 0.0f : 90.0f, 1.0f) << "in degrees: " << phase;
  }
}

TEST_F(MeasureDialogs, TweakPagesOpenTheMeasurementsMeasuredBeforeTheyRun) {
  // Takes the place of the modal loop: it records titles and class names and calls onRun, so no
  // window waits for input.
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  qelRegisterTweakEditors(factory);
  struct Row {
    int32_t kind;
    const char* caption;
    const char* className;
  } rows[] = {
      {TWEAK_PAGE_IR, "Save as IR...", "TweakModuleIR"},
      {TWEAK_PAGE_FREQUENCY_RESPONSE, "Frequency response", "TweakModuleFrequencyResponse"},
      {TWEAK_PAGE_THD, "Harmonic Distortion Analysis", "TweakModuleThdAnalysis"},
      {TWEAK_PAGE_OSCILLOSCOPE, "Oscilloscope", "TweakModuleOscilloscope"},
      {TWEAK_PAGE_TRANSIENT, "Transient", "TweakModuleTransient"},
  };
  for (const Row& row : rows) {
    // A new module for each page, so the log and the bracket count start empty and one page cannot
    // vouch for another.
    qelFakeMeasuredModule module;
    size_t logged = 0;
    // Samples the log length at the moment the dialog would start its modal loop; a measurement
    // made later would leave this at 0.
    runner.onRun = [&](wxDialog&) { logged = module.log.size(); };
    tweakPageEntry page;
    page.kind = row.kind;
    ASSERT_TRUE(factory.openPage(frame, &module, page, {})) << row.caption;
    EXPECT_EQ(runner.titles.back(), row.caption);
    EXPECT_EQ(runner.classes.back(), row.className);
    EXPECT_GT(logged, 0u) << row.caption;  // measured by set, before the modal run
    // Each begin has been matched by an end, so the module is not left in its measuring state
    // after the page closes.
    EXPECT_EQ(module.openBrackets, 0);
    EXPECT_EQ(module.countOf("prepare"), 0);  // measurements do not re-prepare
  }
}

}  // namespace
