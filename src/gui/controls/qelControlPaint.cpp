// Composition and painting of the skinned controls.

#include "gui/controls/qelControl.h"

#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"

#include <wx/dcclient.h>

#include <algorithm>

// The erase handler is empty on purpose: OnPaint covers the control with the composition, and
// erasing first would flicker. The timer entry must use the id that startReleaseTimer passes.
wxBEGIN_EVENT_TABLE(qelControl, wxControl)
  EVT_PAINT(qelControl::OnPaint)
  EVT_ERASE_BACKGROUND(qelControl::OnEraseBackground)
  EVT_ENTER_WINDOW(qelControl::OnEnter)
  EVT_MOTION(qelControl::OnMotion)
  EVT_LEAVE_WINDOW(qelControl::OnLeave)
  EVT_LEFT_DOWN(qelControl::OnLDown)
  EVT_LEFT_UP(qelControl::OnLUp)
  EVT_LEFT_DCLICK(qelControl::OnDoubleClick)
  EVT_KILL_FOCUS(qelControl::OnLostFocus)
  EVT_TIMER(qelControl::kReleaseTimerId, qelControl::OnTimerLButUp)
  EVT_RIGHT_DOWN(qelControl::OnRDown)
  EVT_MOUSEWHEEL(qelControl::OnMouseWheel)
  EVT_SIZE(qelControl::OnSize)
  EVT_MOVE(qelControl::OnMove)
  EVT_MOUSE_CAPTURE_LOST(qelControl::OnCaptureLost)
wxEND_EVENT_TABLE()

bool qelControl::copyPanelBackground(qelBitmap& target) {
  // Both the slot and the bitmap in it may be null, and the slot is read anew at each call.
  qelBitmap* background = m_ppBackground ? *m_ppBackground : nullptr;
  if (!background || background->m_iWidth < 1) return false;
  const wxPoint at = GetPosition();
  // A 40 x 40 control at (30, 20) takes the panel's pixels from (30, 20) on. The position is
  // relative to the parent, so the bitmap must belong to the direct parent.
  target.copyRect(background, 0, 0, target.m_iWidth, target.m_iHeight, at.x, at.y);
  return true;
}

bool qelControl::drawBackground() {
  // Without a panel bitmap the plain window colour replaces whatever the previous composition
  // left.
  if (!copyPanelBackground(*m_pComposition)) m_pComposition->fill(GetBackgroundColour(), true);
  return true;
}

void qelControl::buildRelief() {
  // Made from the panel background alone, before the control is drawn, so the control's own image
  // does not shape the relief.
  m_pRelief = std::make_shared<qelBitmap>(m_iWidth, m_iHeight);
  copyPanelBackground(*m_pRelief);
  m_pRelief->makeRelief(m_fReliefA, m_fReliefB);
}

void qelControl::applyRelief() {
  if (m_pRelief) m_pComposition->applyRelief(m_pRelief.get());
}

bool qelControl::composeIfDirty() {
  // No scope record here: the controls compose at the paint rate (a meter many times a
  // second), and a session log that recorded each paint grew by megabytes an hour.
  if (!m_pComposition || m_bDirty) {
    // One missing side is enough to take both from the window; a size set by the skin is kept.
    if (m_iWidth == 0 || m_iHeight == 0) {
      const wxSize size = GetSize();
      m_iWidth = size.x;
      m_iHeight = size.y;
    }
    // The relief map waits until the control's size is known; it is built once.
    if (m_bReliefOn && !m_pRelief && m_ppBackground && *m_ppBackground && (*m_ppBackground)->m_iWidth > 0 &&
        m_iWidth > 0 && m_iHeight > 0)
      buildRelief();
    // Until a skin has loaded, nothing is composed and m_bDirty stays set, so each later paint
    // tries again.
    if (m_iWidth >= 1 && m_iHeight >= 1 && m_bSkinLoaded) {
      m_fOpacity = IsThisEnabled() ? 1.0f : kDisabledOpacity;
      m_bComposing = true;
      // Gives a subclass whose images were freed the chance to load them; one that still holds
      // them may answer false without harm.
      loadSkin();
      m_bComposing = false;
      if (!m_pComposition) m_pComposition = std::make_shared<qelBitmap>(m_iWidth, m_iHeight);
      if (m_bSkinLoaded) {
        // The order matters: the control is blended over the background, and the relief then works
        // on the finished picture.
        drawBackground();
        OnDoComposeBitmap();
        applyRelief();
        m_bDirty = false;
        // Reset only after OnDoComposeBitmap, whose overrides may still need to know about the
        // move.
        m_bMoved = false;
      }
    }
  }
  return m_pComposition && m_pComposition->m_iWidth > 0;
}

void qelControl::OnPaint(wxPaintEvent&) {
  // Created before the early return because wxWidgets requires a paint handler to make one even
  // when nothing is drawn.
  wxPaintDC dc(this);
  if (!composeIfDirty()) return;
  dc.DrawBitmap(m_pComposition->toWxBitmap(), 0, 0, false);
  // What the subclass adds here goes to the window and not into the composition, so it vanishes
  // with the next paint.
  OnPaintDC(dc);
}

void qelControl::OnSize(wxSizeEvent& event) {
  m_bDirty = true;
  event.Skip();
}

void qelControl::OnMove(wxMoveEvent& event) {
  // Another part of the panel now lies beneath, so the composed background no longer fits.
  m_bDirty = true;
  m_bMoved = true;
  const int parentWidth = GetParent() ? GetParent()->GetSize().x : 0;
  // Without a parent width the centre has no place: the last one stays.
  if (parentWidth > 0) {
    // A control 100 wide at x = 150 in a parent 400 wide has its centre at 200, which gives 50.
    // Centres outside the parent are held at 0 or 100.
    const float percent = static_cast<float>(event.GetPosition().x + GetSize().x / 2) * 100.0f / parentWidth;
    m_fPositionPercent = std::clamp(percent, 0.0f, 100.0f);
  }
  event.Skip();
}

void qelControl::composeMix(const std::shared_ptr<qelBitmap>& background, const std::shared_ptr<qelBitmap>& a,
                            const std::shared_ptr<qelBitmap>& b, int x, int y, int w, int h, float t, float opacity) {
  const std::pair<const std::shared_ptr<qelBitmap>*, const char*> checks[] = {
      {&background, "Could not access raw data of bitmap pBackground"},
      {&a, "Could not access raw data of bitmap pA"},
      {&b, "Could not access raw data of bitmap pB"}};
  for (const auto& [bitmap, message] : checks) {
    if (!*bitmap || !(*bitmap)->isUsable()) {
      QEL_LOG(QEL_LOG_ERROR, "%s", message);
      return;
    }
  }
  // Clipped to the background and to both images (the images are read from their corner).
  const int x0 = std::max(0, -x);
  // A negative offset skips the hidden start of the images: with x = -5 the loop begins at i = 5,
  // which lands on background column 0.
  const int y0 = std::max(0, -y);
  // With x = 80 on a background 100 wide, a width of 40 shrinks to 20. If nothing overlaps, the
  // limit falls to the start or below and the loops do not run.
  w = std::min({w, background->m_iWidth - x, a->m_iWidth, b->m_iWidth});
  h = std::min({h, background->m_iHeight - y, a->m_iHeight, b->m_iHeight});
  for (int j = y0; j < h; ++j) {
    const uint8_t* pa = a->row(j);
    const uint8_t* pb = b->row(j);
    uint8_t* pd = background->row(y + j);
    for (int i = x0; i < w; ++i) {
      const uint8_t* A = pa + 4 * i;
      const uint8_t* B = pb + 4 * i;
      uint8_t* D = pd + 4 * (x + i);
      // Coverage is mixed by the same weight as the colours: t = 0.25 with A opaque and B fully
      // transparent gives 0.25.
      const float alpha = (t * A[3] + (1.0f - t) * B[3]) / 255.0f;
      for (int c = 0; c < 3; ++c) {
        const float m = (t * A[c] + (1.0f - t) * B[c]) * alpha;
        float out = D[c] * (1.0f - alpha) + m;
        // With both images opaque, t = 0.25, A = 200 and B = 100, out is 125; over a background of
        // 50 at opacity 0.33 it becomes 74.75 and is stored as 74. The background's alpha byte is
        // left alone.
        if (opacity != 1.0f) out = D[c] * (1.0f - opacity) + out * opacity;
        D[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(out), 0, 255));
      }
    }
  }
}
