/*
 * Draws a two-image button and turns presses into state changes, click commands and exclusion
 * within a group. User presses arrive from the base as OnLDownControl and OnLUpControl; these,
 * setPressed and bindState all reach changeState, which stores the state, writes the bound flag
 * and repaints. The repaint comes back through OnDoComposeBitmap, which reloads, colour-shifts and
 * draws one image, and then OnPaintDC, which adds the hover frame. changeState has to run before
 * releaseGroupSiblings, because only a pressed button releases others.
 */
#include "gui/controls/pushbutton/qelPushButton.h"

#include "gui/controls/qelDottedFrame.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(qelPushButton, qelControl);

qelPushButton::qelPushButton() = default;

qelPushButton::qelPushButton(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {}

qelPushButton::~qelPushButton() = default;

wxCommandEvent qelPushButton::clickEvent() const { return wxCommandEvent(wxEVT_BUTTON, GetId()); }

void qelPushButton::changeState(bool on) {
  m_bPressed = on;
  if (m_pbBound) *m_pbBound = on;
  redraw(true);
}

void qelPushButton::OnLDownControl(wxMouseEvent&) {
  // The state is settled before the click is queued, and the siblings are released before the
  // queue is served, so the parent's handler sees the final state of the whole group.
  changeState(m_bSticky ? !m_bPressed : true);
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent click = clickEvent();
    parent->GetEventHandler()->AddPendingEvent(click);
  }
  releaseGroupSiblings();
  if (!m_bSticky) startReleaseTimer(m_iReleaseDelay);
}

void qelPushButton::OnLUpControl(wxMouseEvent&) {
  if (m_bSticky) return;
  changeState(false);
  releaseGroupSiblings();
}

// The toolkit reports the second press of a fast pair as a double click instead of a left-down, so
// it is fed back as a full press; otherwise a sticky button would miss every second quick click.
void qelPushButton::OnDoubleClickControl(wxMouseEvent& event) { OnLDown(event); }

void qelPushButton::announceValue() {
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent click = clickEvent();
    // Runs the parent's handler before returning, unlike the queued click of a real press, and
    // leaves the state alone.
    parent->GetEventHandler()->ProcessEvent(click);
  }
}

void qelPushButton::releaseGroupSiblings() {
  if (m_iGroup < 1 || !m_bPressed || !GetParent()) return;
  const wxWindowList& children = GetParent()->GetChildren();
  // Works on a copy of the child list, since changeState repaints at once and the loop should not
  // depend on the live list meanwhile. Siblings that go off write their bound flags but send no
  // click.
  const std::vector<wxWindow*> siblings(children.begin(), children.end());
  for (wxWindow* w : siblings) {
    if (!w) break;
    if (w == this) continue;
    auto* other = dynamic_cast<qelPushButton*>(w);
    if (!other || other->m_iGroup != m_iGroup || !other->m_bPressed) continue;
    other->changeState(false);
    other->releaseGroupSiblings();
  }
}

void qelPushButton::setPressed(bool on, bool asClick) {
  // A momentary button cannot be set on from code: whatever is asked, it can only be put back to
  // off.
  if (!m_bSticky) on = asClick = false;
  if (m_bPressed == on) return;
  if (!asClick) {
    changeState(on);
    releaseGroupSiblings();
    return;
  }
  // The replayed press flips the state, and as it is known to differ from the wanted one, the flip
  // lands on it. The release then ends the press, so no capture stays behind.
  wxMouseEvent empty(wxEVT_NULL);
  OnLDown(empty);
  OnLUp(empty);
}

void qelPushButton::bindState(bool* flag) {
  // The flag must outlive the button or be unbound with null, because each later changeState
  // writes through it.
  m_pbBound = flag;
  if (!flag) return;
  const bool value = m_bSticky ? *flag : false;
  if (value == m_bPressed) return;
  changeState(value);
  releaseGroupSiblings();
}

void qelPushButton::makeStatesFromOffImage(const qelBitmap& source, std::unique_ptr<qelBitmap>& on,
                                           std::unique_ptr<qelBitmap>& off) {
  const int w = source.m_iWidth;
  const int h = source.m_iHeight;
  // The shadow lies at (2, 2) in both states and only the face moves: a source pixel at (10, 10)
  // stays there for off and goes to (11, 11) for on. The shadow is drawn first so that the face
  // covers it.
  qelBitmap shadow(w, h);
  shadow.boxBlur(&source, 2);
  shadow.fill(*wxBLACK, false);
  shadow.scaleAlpha(0.25f);
  off = std::make_unique<qelBitmap>(w, h);
  off->clear();
  off->drawBitmap(&shadow, 2, 2, 1.0f);
  off->drawBitmap(&source, 0, 0, 1.0f);
  on = std::make_unique<qelBitmap>(w, h);
  on->clear();
  on->drawBitmap(&shadow, 2, 2, 1.0f);
  on->drawBitmap(&source, 1, 1, 1.0f);
}

bool qelPushButton::usePlaceholdersUnlessLoaded() {
  if (m_pOnBitmap && m_pOffBitmap) {
    m_iWidth = m_pOnBitmap->m_iWidth;
    m_iHeight = m_pOnBitmap->m_iHeight;
    return true;
  }
  // Missing images give an invisible 1 x 1 button rather than none.
  m_pOnBitmap = std::make_unique<qelBitmap>(1, 1);
  m_pOffBitmap = std::make_unique<qelBitmap>(1, 1);
  m_iWidth = m_iHeight = 1;
  return true;
}

bool qelPushButton::loadBitmaps() {
  // Refuses while an image is held, so callers free first. The false result does not undo
  // m_bSkinLoaded, which loadSkin only ever sets.
  if (m_pOnBitmap || m_pOffBitmap) return false;
  // Skin path "@" names the data directory itself.
  wxString folder = m_sSkinPath + "/";
  if (folder == "@/") folder.clear();
  m_pOnBitmap = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("pushbutton_on_%d.png", m_iType)));
  std::unique_ptr<qelBitmap> off =
      qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("pushbutton_off_%d.png", m_iType)));
  // A lone off image yields both states; a lone on image is dropped, and the button falls back to
  // placeholders.
  if (!m_pOnBitmap && off)
    makeStatesFromOffImage(*off, m_pOnBitmap, m_pOffBitmap);
  else if (m_pOnBitmap && off)
    m_pOffBitmap = std::move(off);
  else
    m_pOnBitmap.reset();
  return usePlaceholdersUnlessLoaded();
}

bool qelPushButton::freeBitmaps() {
  m_pOnBitmap.reset();
  m_pOffBitmap.reset();
  return true;
}

void qelPushButton::applyHslModifiers() {
  if (!m_pOnBitmap || !m_pOffBitmap) return;
  // Changes the held images themselves, so a second call on the same images would shift them
  // twice; composing reloads them first.
  m_pOnBitmap->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
  m_pOffBitmap->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
}

bool qelPushButton::OnDoComposeBitmap() {
  // Every composition reads the images anew, so a changed skin folder shows at once.
  freeBitmaps();
  loadBitmaps();
  applyHslModifiers();
  m_pComposition->drawBitmap(m_bPressed ? m_pOnBitmap.get() : m_pOffBitmap.get(), 0, 0, m_fOpacity);
  return true;
}

void qelPushButton::OnMotionControl(wxMouseEvent&) {
  // Only a repaint, without marking the composition stale: the hover frame is put on in OnPaintDC
  // and the skin need not be read again.
  if (m_bHoveringSquare) Refresh(true);
}

void qelPushButton::OnLeaveControl(wxMouseEvent& event) { OnMotionControl(event); }

void qelPushButton::OnLostFocusControl(wxFocusEvent&) {
  if (!m_bHoveringSquare) return;
  m_bHoverSuppressed = true;
  Refresh(true);
}

void qelPushButton::OnPaintDC(wxDC& dc) {
  const bool suppressed = m_bHoverSuppressed;
  // Cleared before any early return, so the suppression lasts for exactly one paint.
  m_bHoverSuppressed = false;
  if (!m_bHoveringSquare || suppressed || !IsThisEnabled() || !m_pComposition) return;
  // A display without a pointer (a headless Wayland seat) has nothing to hover with.
  if (!qelInputState::get().pointerOver(*this, m_iWidth, m_iHeight)) return;
  // Inverting pens do nothing on GTK 3: the frame is drawn into a copy of the composition.
  qelBitmap framed(m_pComposition);
  qelInvertDottedFrame(framed, wxRect(0, 0, framed.m_iWidth, framed.m_iHeight));
  dc.DrawBitmap(framed.toWxBitmap(), 0, 0, false);
}
