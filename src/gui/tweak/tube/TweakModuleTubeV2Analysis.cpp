// The tube stage editor's two views of private stages built from the record as edited:
// the static transfer curve with its operating point, and the Bode analysis.

#include "gui/tweak/tube/TweakModuleTubeV2.h"

#include "convolver/measure/qelAxisFit.h"
#include "convolver/measure/qelBodeFlogger.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/input/qelInputState.h"
#include "gui/tweak/measure/qelAutoGraph.h"
#include "gui/tweak/measure/qelBodeDisplay.h"
#include "gui/tweak/tube/qelCheckedFloat.h"

#include <wx/utils.h>

#include <cstring>

void TweakModuleTubeV2::OnTransferClick(wxCommandEvent&) {
  storeCharacter();
  if (m_pCore == nullptr || m_pParams == nullptr) return;
  qelcTube3<float, 0> stage;
  qelTubeStageParams held = heldParams();
  stage.setup(m_pCore->getSampleRate(), &held);
  qelAutoGraph dialog(this, -1, "Tube transfer function");
  const qelTubeStageParams& r = held;
  const float bias = qelCheckedFloat(r.fBiasAdjust) + stage.m_fRow0Bias;
  const float atBias = stage.m_lut.lookup(bias, 0);
  const float idle = stage.m_fRow0Current;
  const float gain = stage.getStageGain();
  const double gainDb = qelLinearToDb(gain);
  const float mu = qelCheckedFloat(r.fMu);
  const float vpp = qelCheckedFloat(r.fSupplyVolt);
  const float plate = vpp - qelCheckedFloat(r.fRp) * 1000.0f * idle;
  const float* row = stage.m_lut.m_pRowTable[0];
  constexpr int kPoints = qelcTube3<float, 0>::kPoints;

  qelGraph& g = *dialog.m_pGraph;
  g.setXUnit("V", 0);
  g.setYUnit(qelIsTriodeType(r.iTubeType) ? "V (rel)" : (qelIsLogging() ? "A" : " "), 0);
  g.setXRange(stage.m_fXMin, stage.m_fXMax, 0);
  const qelAxisRange y = qelFitCurve(row, kPoints);
  g.setYRange(y.from, y.to, 0);
  g.setXAlinearity(-1.0f, 0);
  const wxString biasLine = wxString::Format("Bias: %.2f Volt, Idle current: %.3f mA", static_cast<double>(bias),
                                             static_cast<double>(idle * 1000.0f));
  if (r.iCircuit == 0) {
    dialog.addMarker(bias, atBias, biasLine, false, 0);
    dialog.addMarker(0, 0, wxString::Format("Voltage gain: %.2f (%.2f dB)", static_cast<double>(gain), gainDb), false, -1);
    dialog.addMarker(0, 0, wxString::Format("Tube has MU: %.2f", static_cast<double>(mu)), false, -1);
    dialog.addMarker(0, 0,
                     wxString::Format("VPP: %.2f Volt, Plate voltage: %.2f Volt", static_cast<double>(vpp),
                                      static_cast<double>(plate)),
                     false, -1);
  } else {
    if (qelIsLogging()) dialog.addMarker(bias, atBias, biasLine, false, 0);
    dialog.addMarker(0, 0, wxString::Format("Tube has MU: %.2f", static_cast<double>(mu)), false, -1);
  }
  g.setCurve(row, kPoints, 2, 0, wxColour(0, 0, 0), 0);
  dialog.ShowModal();
}

namespace {

// Exponent field 0 or 1: passed on as 0.
double flushTiny(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return ((bits >> 52) & 0x7ff) < 2 ? 0.0 : x;
}

}  // namespace

void TweakModuleTubeV2::OnBodeClick(wxCommandEvent&) {
  storeCharacter();
  if (m_pParams == nullptr) return;
  qelBodeFlogger<double, 1> recorder;
  {
    wxBusyCursor busy;
    qelcTube3<double, 1> stage;
    qelTubeStageParams held = heldParams();
    stage.setup(44100.0f, &held);
    const bool twiceRate = !qelInputState::get().isKeyDown(WXK_SHIFT);
    const int32_t samples = recorder.length * 20;
    for (int32_t n = 0; n < samples; ++n) {
      double x = 0.0;
      recorder.flog(&x, true, -1, "");
      if (stage.m_iMode == 0)
        x = twiceRate ? stage.process2x(flushTiny(x), 1.0, 0) : stage.process(x, 1.0, 0);
      else
        x = stage.processOutputStage(x, -x, 1.0, 0);
      recorder.flog(&x, true, 959, "");
    }
  }
  qelBodeDisplay::showResults(recorder, this, "Bode (frequency response)");
}
