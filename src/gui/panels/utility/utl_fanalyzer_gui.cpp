#include "gui/panels/utility/utl_fanalyzer_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/panels/qelPanelLayouts.h"

#include <wx/xrc/xmlres.h>

namespace {
namespace pc = qelParamCode;

constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_ALINEARITY", pc::kAnalyzerLinearity).quiet(),
    qelPanelBinding::knob("IDS_DB_OFFSET", pc::kAnalyzerDbOffset).quiet(),
    qelPanelBinding::toggle("IDS_BUILD_MEAN", pc::kAnalyzerMean).quiet(),
    qelPanelBinding::lamp("IDS_REALTIME"),
    qelPanelBinding::toggle("IDS_SLOW", pc::kAnalyzerSlow).quiet(),
    qelPanelBinding::custom("IDS_HOLD1"),
    qelPanelBinding::custom("IDS_HOLD2"),
    qelPanelBinding::custom("IDS_HOLD3"),
    qelPanelBinding::lamp("IDS_GRAPH"),
};
constexpr qelPanelLayout kLayout{"utl_fanalyzer", "IDS_UTL_FANALYZER_GUI", "utl_fanalyzer_background.jpg", kRows,
                                 false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
constexpr int kFirstHoldRow = 5;
const wxColour kHoldColours[] = {wxColour(22, 22, 122), wxColour(122, 22, 22), wxColour(22, 122, 22)};

}  // namespace

utl_fanalyzer_gui::utl_fanalyzer_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                     const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout),
      m_pAnalysis(std::make_unique<qelAnalyserCycle>()) {
  Bind(wxEVT_TIMER, &utl_fanalyzer_gui::OnTimer, this, kTimerId);
  wrapGesture("IDS_ALINEARITY", nullptr, [this] {
    if (qelControl* knob = member("IDS_ALINEARITY")) showWarp(knob->getValue());
  });
  wrapGesture("IDS_DB_OFFSET", nullptr, [this] {
    if (qelControl* knob = member("IDS_DB_OFFSET")) showOffset(knob->getValue());
  });
  wrapGesture("IDS_BUILD_MEAN", nullptr, [this] { m_pAnalysis->restartMean(); });
}

utl_fanalyzer_gui::~utl_fanalyzer_gui() {
  if (m_pTimer) m_pTimer->Stop();
}

bool utl_fanalyzer_gui::OnCreatePanelAndControls() {
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  m_pGraph = dynamic_cast<qelGraph*>(member("IDS_GRAPH"));
  if (m_pGraph != nullptr) {
    m_pGraph->m_unitX[0] = "Hz";
    m_pGraph->m_unitY[0] = "dB";
    m_pGraph->m_fMinX[0] = 1.0f;
    m_pGraph->m_fMaxX[0] = m_pModule != nullptr ? 0.5f * m_pModule->getSampleRate() : 22050.0f;
    m_pGraph->m_fMinY[0] = -96.0f;
    m_pGraph->m_fMaxY[0] = 0.0f;
    m_pGraph->m_bDirty = true;
  }
  // The panel offers no stereo-difference view.
  if (GetHandle() != nullptr)
    if (wxWindow* stereo = FindWindow(XRCID("IDS_STEREODIFF"))) stereo->Destroy();
  if (GetHandle() != nullptr) Layout();
  m_pTimer = std::make_unique<wxTimer>(this, kTimerId);
  startTimer(*m_pTimer, 50, false, "TessaronUlmar/utl_fanalyzer_gui");
  return loaded;
}

void utl_fanalyzer_gui::showWarp(float value) {
  if (m_pGraph == nullptr) return;
  m_pGraph->m_fAlinearityX[0] = value;
  m_pGraph->m_bDirty = true;
}

void utl_fanalyzer_gui::showOffset(float value) {
  if (m_pGraph == nullptr) return;
  qelAnalyserCycle::levelRange(value, &m_pGraph->m_fMinY[0], &m_pGraph->m_fMaxY[0]);
  m_pGraph->m_bDirty = true;
}

bool utl_fanalyzer_gui::pressed(const char* xrcId) const {
  const qelPushButton* b = button(xrcId);
  return b != nullptr && b->m_bPressed;
}

void utl_fanalyzer_gui::OnReflectPresetOnGUI() {
  qelEffectPanel::OnReflectPresetOnGUI();
  if (qelControl* warp = member("IDS_ALINEARITY")) showWarp(warp->m_fValue);
  if (qelControl* offset = member("IDS_DB_OFFSET")) showOffset(offset->m_fValue);
  // Every refresh turns the live curve back on.
  if (qelPushButton* realtime = button("IDS_REALTIME")) realtime->setPressed(true, false);
}

void utl_fanalyzer_gui::onCustomEvent(int row, wxEvent&) {
  const int hold = row - kFirstHoldRow;
  if (hold < 0 || hold > 2 || m_pGraph == nullptr) return;
  if (pressed(layout().rows[row].xrcId)) {
    m_pGraph->setCurve(m_pAnalysis->display(), qelAnalyserCycle::kBins, 1, hold + 1, kHoldColours[hold], 0);
  } else {
    m_pGraph->storeCurve(nullptr, nullptr, 0, 1, hold + 1, *wxBLACK, 0);
  }
}

void utl_fanalyzer_gui::OnTimer(wxTimerEvent&) {
  const bool active = m_pModule != nullptr && m_pModule->isActive();
  const bool visible = m_pGraph != nullptr && m_pGraph->IsThisEnabled();
  auto source = [this](float* dst, int32_t count) { getParameterBuffer(pc::kAnalyzerLeft, dst, count); };
  if (!m_pAnalysis->tick(active, visible, pressed("IDS_SLOW"), pressed("IDS_BUILD_MEAN"), source)) return;
  if (m_pGraph == nullptr) return;
  m_pGraph->m_fMinX[0] = 1.0f;
  m_pGraph->m_fMaxX[0] = 0.5f * m_pModule->getSampleRate();
  m_pGraph->m_bDirty = true;
  if (pressed("IDS_REALTIME")) {
    m_pGraph->setCurve(m_pAnalysis->display(), qelAnalyserCycle::kBins, 0, 0, *wxBLACK, 0);
  } else {
    m_pGraph->storeCurve(nullptr, nullptr, 0, 0, 0, *wxBLACK, 0);
  }
  m_pGraph->refresh(2);
}
