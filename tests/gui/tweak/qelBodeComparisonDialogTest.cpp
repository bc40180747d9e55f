/*
 * Exercises the Bode comparison dialog, mostly without running it modally: the tests add curves,
 * set controls directly, then send command events that run the dialog's handlers at once, and read
 * the outcome from its graph, analysis buffers and text fields. Presenter settings and filter code
 * entries are shared across dialogs, so the fixture resets both around each test. The last test
 * takes the route from a recorder through showResults and closes a dialog that really is modal.
 */
#include "convolver/measure/qelFilterCode.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/measure/qelBodeDisplay.h"
#include "gui/tweak/measure/qelMultipleBodePresenter.h"

#include "../controls/qelControlTestKit.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace {

class BodeComparisonDialog : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    // Must precede the dialog's construction, which reads these settings; a selection left by an
    // earlier test would otherwise show up as a default.
    qelBodePresenterSettings::shared() = qelBodePresenterSettings{};
    qelFilterCode::sharedEntries().clear();
  }
  void TearDown() override {
    qelBodePresenterSettings::shared() = qelBodePresenterSettings{};
    qelFilterCode::sharedEntries().clear();
    qelControlWindowTest::TearDown();
  }
  // A chirp whose frequency rises by 0.001 radians per sample each step. With 4096 samples it
  // passes pi near sample 3142, so the whole band is excited and the ratio of two sweeps is
  // meaningful in every region.
  static std::vector<double> sweep(int n, double gain) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = gain * std::sin(0.0005 * i * i);
    return v;
  }
  // Setting a control from code raises no command event, so a test changes the control first and
  // then calls this to run the handler.
  void click(qelMultipleBodePresenter& d, wxEventType type, int id) {
    wxCommandEvent e(type, id);
    d.GetEventHandler()->ProcessEvent(e);
  }
};

TEST_F(BodeComparisonDialog, FirstOpeningShowsTheDefaults) {
  qelMultipleBodePresenter d(frame, 10000, "qelMultipleBodePresenter");
  EXPECT_EQ(d.displayModeRadio->GetSelection(), 0);
  EXPECT_FALSE(d.filterNotebook->IsEnabled());
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(d.filterTypeChoice[f]->GetStringSelection(), "Select filter...");
    EXPECT_EQ(d.filterFrequencySlider[f]->getValue(), 1000.0f);
  }
  // The prompt counts as an entry, so the valid indices run from 0 to 6.
  EXPECT_EQ(d.filterTypeChoice[1]->GetCount(), 7u);
  EXPECT_NEAR(d.filter2QSlider->getValue(), 0.7f, 1e-6f);
  EXPECT_FALSE(d.smoothCheck->GetValue());
  EXPECT_TRUE(d.FindWindow(10004)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);

  d.displayModeRadio->SetSelection(2);
  click(d, wxEVT_RADIOBOX, 10011);
  EXPECT_TRUE(d.filterNotebook->IsEnabled());
}

TEST_F(BodeComparisonDialog, UpdateAnalysesTheChosenCurvesAndWritesTheCode) {
  qelMultipleBodePresenter d(frame, 10000, "qelMultipleBodePresenter");
  click(d, wxEVT_BUTTON, 10004);  // no curves: refused, nothing plotted
  EXPECT_EQ(d.graph->m_curves[0].iCount, 0);

  const std::vector<double> ref = sweep(4096, 1.0), probe = sweep(4096, 2.0);
  d.addCurve(ref.data(), 4096, 44100.0f, "Reference", "Hz", 22050.0f);
  d.addCurve(probe.data(), 4096, 44100.0f, "Probe at line: 959", "Hz", 22050.0f);
  // Choice entries follow the order of addCurve, so index 1 is the doubled sweep.
  d.probe1Choice->SetSelection(1);
  d.filterTypeChoice[0]->SetSelection(1);
  click(d, wxEVT_BUTTON, 10004);
  ASSERT_EQ(d.graph->m_curves[0].iCount, 2048);
  // Doubling the amplitude gives 8.656 * 0.693147 = 5.99988 at any bin; the tolerance is tight
  // enough to pin that factor.
  EXPECT_NEAR(d.analysis.workBuffers[0][300], 8.656 * std::log(2.0), 1e-3);
  EXPECT_EQ(d.totalGainText->GetLabel(), "Total gain: 0.000dB");
  EXPECT_EQ(d.oneShotCodeText->GetValue(), "FILTER1.setupLP(getSampleRate(), 1000.0);\nFILTER1.setGainDB(0.000);\n");

  d.arrayPositionText->SetValue("0.5");
  // Pairs the typed position 0.5 with the filter's current frequency, still the default 1000.
  click(d, wxEVT_BUTTON, 10031);
  EXPECT_TRUE(d.arrayCodeText->GetValue().StartsWith("static iARRAY freq1[] = { {0.500, 1000.000} };\n"));
  EXPECT_EQ(qelBodePresenterSettings::shared().probe1Selection, 1);
}

// A probe one sample late turns by up to a half turn: the comparison shows that phase in
// degrees on an axis marked as the Bode window's is, never in radians.
TEST_F(BodeComparisonDialog, ThePhaseIsShownInDegreesAsTheBodeWindowShowsIt) {
  qelMultipleBodePresenter d(frame, 10000, "qelMultipleBodePresenter");
  const std::vector<double> ref = sweep(4096, 1.0);
  std::vector<double> late(ref.size(), 0.0);
  // Shifts by one sample: late[0] stays 0 and the last reference sample is dropped, keeping both
  // curves equally long.
  std::copy(ref.begin(), ref.end() - 1, late.begin() + 1);
  d.addCurve(ref.data(), 4096, 44100.0f, "Reference", "Hz", 22050.0f);
  d.addCurve(late.data(), 4096, 44100.0f, "Probe at line: 959", "Hz", 22050.0f);
  d.probe1Choice->SetSelection(1);
  click(d, wxEVT_BUTTON, 10004);
  const qelGraph& g = *d.graph;
  ASSERT_EQ(g.m_curves[1].iCount, 2048);
  EXPECT_EQ(g.m_unitY[1], "Phase");
  EXPECT_EQ(g.m_yDivisions[1], qelGraphDivisions::Kind::Degrees);
  EXPECT_EQ(g.m_xDivisions, qelGraphDivisions::Kind::Frequency);
  constexpr double kDegrees = 57.295779513082321;
  const std::vector<double>& radians = d.analysis.workBuffers[1];
  double widest = 0.0;
  for (int k = 0; k < 2048; ++k) {
    // The tolerance grows with the value to allow for rounding in the plotted samples: 0.001 at
    // zero, about 0.18 at 180 degrees.
    EXPECT_NEAR(g.m_curves[1].pSamples[k], radians[k] * kDegrees, 1e-3 * (1.0 + std::fabs(radians[k] * kDegrees)))
        << "bin " << k;
    widest = std::max(widest, std::fabs(static_cast<double>(g.m_curves[1].pSamples[k])));
  }
  // One sample of delay turns bin k by k * 180 / 2048 degrees, passing 45 after bin 512, whereas
  // wrapped radians never exceed 3.15.
  EXPECT_GT(widest, 45.0) << "a delay turns the phase by more than a radian would show";
  EXPECT_NEAR(g.m_fMinY[1], d.analysis.phaseFrom * kDegrees, 1e-2);
  EXPECT_NEAR(g.m_fMaxY[1], d.analysis.phaseTo * kDegrees, 1e-2);
}

TEST_F(BodeComparisonDialog, StaleSelectionsShowNothingAndAreClampedByTheUpdate) {
  // Plays the part of settings remembered from a session with more curves: index 3 does not exist
  // once only two are added.
  qelBodePresenterSettings::shared().referenceSelection = 3;
  qelBodePresenterSettings::shared().filter2Type = 6;
  qelMultipleBodePresenter d(frame, 10000, "qelMultipleBodePresenter");
  EXPECT_EQ(d.filterTypeChoice[1]->GetStringSelection(), "Lowpass (2nd order)");
  const std::vector<double> a = sweep(1000, 1.0), b = sweep(600, 1.0);
  d.addCurve(a.data(), 1000, 44100.0f, "Reference", "Hz", 22050.0f);
  d.addCurve(b.data(), 600, 44100.0f, "Probe", "Hz", 22050.0f);
  EXPECT_EQ(d.referenceChoice->GetSelection(), wxNOT_FOUND);
  // The latest addCurve sets the common length, so 600 replaces 1000.
  EXPECT_EQ(d.curveLength, 600);
  click(d, wxEVT_BUTTON, 10004);
  EXPECT_EQ(d.referenceChoice->GetSelection(), 0);  // no selection, clamped to the first curve
  EXPECT_EQ(d.analysis.bins, 256);                  // the last count given, cut to 512
}

TEST_F(BodeComparisonDialog, SimulatorExportsFillTheSecondProbe) {
  const std::string dir = qelTestMakeTempDir("spice");
  // Each step header starts a new curve, here with a single 10 Hz row.
  qelTestWriteFile(dir + "/stage.txt", "Freq.\tV(out)\nStep Information: R=1k (Run: 1/2)\n10\t(1dB,0)\n"
                                        "Step Information: R=2k (Run: 2/2)\n10\t(2dB,0)\n");
  qelMultipleBodePresenter d(frame, 10000, "qelMultipleBodePresenter");
  d.loadSpiceExport(dir + "/stage.txt");
  d.loadSpiceExport(dir + "/missing.txt");
  // Two entries, one per step; the absent file adds none.
  ASSERT_EQ(d.probe2Choice->GetCount(), 2u);
  EXPECT_EQ(d.probe2Choice->GetString(1), "stage (R=2k)");
  EXPECT_EQ(d.probe2Choice->GetSelection(), 0);
}

TEST_F(BodeComparisonDialog, RecorderWithoutTitleOpensTheComparison) {
  qelBodeFlogger<double, 1> recorder;
  for (int i = 0; i < 10; ++i) {
    double x = 0.0;
    recorder.flog(&x, true, -1, "");
    recorder.flog(&x, true, 959, "out");
  }
  std::vector<std::string> names;
  // Queued before showResults because that call blocks until the dialog closes. This callback
  // makes one attempt, so the dialog must already be modal when the queue is processed.
  wxTheApp->CallAfter([&names]() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<qelMultipleBodePresenter*>(w); d && d->IsModal()) {
        // The names are copied out here since the dialog may be gone once showResults returns.
        for (unsigned i = 0; i < d->referenceChoice->GetCount(); ++i) names.push_back(d->referenceChoice->GetString(i).ToStdString());
        d->Close();
      }
  });
  qelBodeDisplay::showResults(recorder, frame, "");
  EXPECT_EQ(names, (std::vector<std::string>{"Reference", "Probe at line: 959 (out)"}));
}

}  // namespace
