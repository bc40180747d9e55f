/*
 * Turns the knob from a timer instead of from motion events. A press or a double click starts the
 * timer, and each tick hands the pointer's screen height to stepMotion(), which moves the value,
 * asks for a repaint and queues an event for the parent. The timer stops itself once the button is
 * up, no glide runs and the velocity has died away. Composition derives the body's rotation and
 * the handle's place from the same drawnPosition().
 */
#include "gui/controls/knob/qelKnob.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

wxIMPLEMENT_DYNAMIC_CLASS(qelKnob, qelControl);

wxBEGIN_EVENT_TABLE(qelKnob, qelControl)
  EVT_TIMER(qelKnob::kTimerId, qelKnob::OnTimer)
wxEND_EVENT_TABLE()

qelKnob::qelKnob() { resetKnob(); }

qelKnob::qelKnob(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                 const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {
  resetKnob();
}

qelKnob::~qelKnob() { m_timer.Stop(); }

void qelKnob::resetKnob() {
  m_iLastStep = kNoStep;
  m_fVelocity = 0.0f;
  m_bGlide = false;
  m_iLastX = m_iLastY = 0;
  m_sValuePrintf = "%.02f %s";
  m_timer.SetOwner(this, kTimerId);
}

// With integers locked, a value up to half above a step is drawn at that step: 3.5 gives ceil(3.0)
// = 3, while 3.6 gives ceil(3.1) = 4.
float qelKnob::drawnPosition() const {
  if (!isStepping()) return getNormalizedValue();
  const float n = std::ceil(m_fValue - (m_bIntegerLocked ? 0.5f : 0.00001f));
  return normalize(n);
}

void qelKnob::OnLDownControl(wxMouseEvent&) {
  // Without the height at the press, the first tick would count all travel since the last gesture
  // as a turn.
  m_iLastY = qelInputState::get().pointerOnScreen().y;
  if (!m_timer.IsRunning()) m_timer.Start(10);
}

void qelKnob::OnLUpControl(wxMouseEvent&) {
  if (!isStepping() || m_iLastStep == kNoStep) return;
  // Puts the value at the upper end of what drawnPosition() still draws as this step: with
  // integers locked, step 3 becomes 3.5, and ceil(3.5 - 0.5) is 3 again.
  setValue(static_cast<float>(m_iLastStep) + (m_bIntegerLocked ? 0.5f : 0.00001f));
  m_bDirty = true;
  Refresh(true);
}

void qelKnob::OnDoubleClickControl(wxMouseEvent&) {
  // A default of 1e18 or more counts as none.
  if (m_fDefault >= 1e18f) return;
  m_bGlide = true;
  m_fGlideTarget = m_fDefault;
  if (!m_timer.IsRunning()) m_timer.Start(10);
}

void qelKnob::OnTimer(wxTimerEvent&) {
  const qelInputState& input = qelInputState::get();
  stepMotion(input.pointerOnScreen().y, input.isKeyDown(WXK_SHIFT));
  if (!m_bMouseDown && !m_bGlide && std::fabs(m_fVelocity) < 0.001f) {
    m_fVelocity = 0.0f;
    m_timer.Stop();
  }
}

void qelKnob::stepMotion(int pointerY, bool shift) {
  const bool stepping = isStepping();
  const int dy = m_iLastY - pointerY;
  m_iLastY = pointerY;
  // Upward travel is positive. Ten pixels give a = 0.1; stepping through 0 to 9 scales that to 0.1
  // * 5 / 10 = 0.05, and Shift to 0.005.
  float a = static_cast<float>(0.01 * dy);
  if (stepping) a = a * 5.0f / std::max(std::fabs((m_fMax + 1.0f) - m_fMin), 1.0f);
  if (shift) a = a * 0.1f;
  if (!m_bMouseDown) a = 0.0f;
  const double w = m_fMovementWeight;
  // The weight decides how much old velocity survives and how much the pointer adds: at weight 1 a
  // steady a of 0.02 gives 0.002, then 0.0038, and approaches 0.02. After release a second factor
  // brakes the coasting further.
  float v = static_cast<float>(m_fVelocity * 0.9 * w);
  if (!m_bMouseDown && !m_bGlide) v = static_cast<float>(v * 0.9 * w);
  const float e = static_cast<float>(v + (1.1 - w) * a);
  m_fVelocity = stepping ? a : e;
  const float p = shapePosition(getNormalizedValue());
  if (m_bGlide) {
    const float d = shapePosition(normalize(m_fGlideTarget)) - p;
    if (stepping || std::fabs(d) < 0.005f) {
      m_bGlide = false;
      m_fVelocity = d;
    } else {
      m_fVelocity = 0.4f * d;
    }
  }
  float q = p + m_fVelocity;
  if (stepping) m_fVelocity = 0.0f;
  if (m_fLog > 0.0f) q = std::clamp(unshapePosition(q), 0.0f, 1.0f);
  if (m_bInverted) q = 1.0f - q;
  const float value = fromNormalized(q);
  setValue(value);
  m_bDirty = true;
  Refresh(true);
  if (stepping) {
    const float s = m_bInverted ? mirror(m_fValue) : m_fValue;
    // Keeps the step on whole numbers inside the range: from 0.5 to 7.5 it stays within 1 to 7. An
    // unchanged step posts nothing, though the value is already set and a repaint requested.
    const int n = static_cast<int>(std::max(std::min(std::floor(s), std::floor(m_fMax)), std::ceil(m_fMin)));
    if (n == m_iLastStep) return;
    m_iLastStep = n;
  }
  postChange(value);
}

// Queues a copy, so the parent's handler runs later from the event loop; announceValue() calls the
// handler at once and returns when it is done.
void qelKnob::postChange(float value) {
  if (wxWindow* parent = GetParent()) {
    wxScrollEvent event = thumbTrackEvent(value);
    parent->GetEventHandler()->AddPendingEvent(event);
  }
}

void qelKnob::announceValue() {
  if (wxWindow* parent = GetParent()) {
    wxScrollEvent event = thumbTrackEvent(m_fValue);
    parent->GetEventHandler()->ProcessEvent(event);
  }
}

void qelKnob::reportMissingImages() {
  static std::mutex lock;
  static std::set<int> reported;
  {
    std::lock_guard<std::mutex> hold(lock);
    if (!reported.insert(m_iType).second) return;
  }
  qelMessage(kQelBoxOkError, "Missing knob bitmaps for id %d", m_iType);
}

bool qelKnob::loadBitmaps() {
  if (m_pBack || m_pRotate || m_pOverlay || m_pRotateShadow) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  const struct {
    const char* name;
    std::shared_ptr<qelBitmap>* slot;
  } images[] = {{"knob_handle_min", &m_pHandleMin}, {"knob_handle_max", &m_pHandleMax},
                {"knob_back", &m_pBack},             {"knob_rotate", &m_pRotate},
                {"knob_overlay", &m_pOverlay},       {"knob_rotateshadow", &m_pRotateShadow}};
  for (const auto& image : images)
    *image.slot = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("%s_%d.png", image.name, m_iType)));
  // Only these three images are required; a missing shadow or handle is not reported.
  if (!m_pBack || !m_pRotate || !m_pOverlay) {
    // A paint may run this again and again: the message shows once per type, and never from a paint.
    if (m_bComposing)
      QEL_LOG(QEL_LOG_ERROR, "Missing knob bitmaps for id %d", m_iType);
    else
      reportMissingImages();
  }
  if (m_pRotate) {
    m_iWidth = m_pRotate->m_iWidth / 2;
    m_iHeight = m_pRotate->m_iHeight / 2;
  }
  return true;
}

void qelKnob::applyHslModifiers() {
  if (!m_pRotate || !m_pOverlay) return;
  m_pRotate->shiftHsl(m_fHue, m_fSaturation, 0.0f, 1.0f + m_fLightness);
  m_pOverlay->shiftHsl(m_fHue, m_fSaturation, 0.0f, 1.0f);
}

bool qelKnob::OnDoComposeBitmap() {
  if (m_pBack && m_fOpacity == 1.0f) m_pComposition->drawSharedBitmap(m_pBack, 0, 0, m_fOpacity);
  const float p = drawnPosition();
  const float angle = normalizedToAngle(p);
  if (m_pRotate && m_pOverlay)
    m_pComposition->drawRotated(m_pRotate, m_pOverlay, m_pRotateShadow, 3.926875f - angle, m_fOpacity);
  if (m_pHandleMin && m_pHandleMax) {
    const float w = static_cast<float>(m_iWidth);
    // On a control 100 wide the handle's centre travels at radius 32.5 around 50; the sine is
    // subtracted because y grows downwards.
    const float r = w * 0.65f * 0.5f;
    const float x = static_cast<float>(m_iWidth / 2) + r * std::cos(angle);
    const float y = static_cast<float>(m_iWidth / 2) - r * std::sin(angle);
    const int hw = m_pHandleMin->m_iWidth;
    const int hh = m_pHandleMin->m_iHeight;
    composeMix(m_pComposition, m_pHandleMax, m_pHandleMin, static_cast<int>(x - static_cast<float>(hw / 2)),
               static_cast<int>(y - static_cast<float>(hh / 2)), hw, hh, shapePosition(p), m_fOpacity);
  }
  return true;
}
