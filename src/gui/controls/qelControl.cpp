/*
 * Holds the lifetime and the settable state of a skinned control: value, skin, colour shifts and
 * background. Changes to value, enabling or background mark the composition stale and request a
 * repaint; the drawing itself happens later in composeIfDirty. setSkinPath and setType both lead
 * to loadSkin, which waits until path and type are known, so they may come in either order. The
 * value tip and the menu control are shared by all controls, which is why the destructor clears
 * them.
 */
#include "gui/controls/qelControl.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/qelTipWindow.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"

#include <wx/notebook.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(qelControl, wxControl);

qelControl::qelControl() { reset(); }

qelControl::qelControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                       const wxValidator& validator, const wxString& name)
    : wxControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {
  reset();
}

qelControl::~qelControl() {
  // Stopped first, so that no release can be delivered to a half-destroyed control.
  m_pReleaseTimer.reset();
  // A control destroyed during a press must not leave the pointer captured.
  if (HasCapture()) ReleaseMouse();
  {
    std::lock_guard<std::recursive_mutex> hold(qelTipWindow::lock());
    if (qelTipWindow*& tip = qelTipWindow::current()) {
      tip->Close();
      tip = nullptr;
    }
  }
  // A menu taken after its control is gone would reach a dead window.
  if (menuControl() == this) menuControl() = nullptr;
}

void qelControl::reset() {
  QEL_SCOPE("qelControl::reset");
  resetValueModel();
  m_sSkinPath.clear();
  m_pFontBunch = std::make_unique<qelFontBunch>(wxString());
  m_pCallback = nullptr;
  m_iWidth = 0;
  m_iHeight = 0;
  m_fOpacity = 1.0f;
  m_bDirty = true;
  m_pComposition.reset();
  m_pRelief.reset();
  m_ppBackground = nullptr;
  m_sUnit.clear();
  m_sValuePrintf = "%.02f %s";
  m_fPositionPercent = 50.0f;
  m_bReliefOn = false;
  m_fReliefA = 0.0f;
  m_fReliefB = 0.5f;
  // Together with the empty skin path this keeps loadSkin idle until both have been set.
  m_iType = -1;
  m_pReleaseTimer.reset();
  m_prevMouse = m_curMouse = wxPoint(0, 0);
  m_bMouseDown = false;
  m_bMoved = true;
  m_iReleaseDelay = 500;
  m_bCaptureMouse = true;
  m_fHue = m_fSaturation = m_fLightness = 0.0f;
  m_bHslPending = false;
  m_bSkinLoaded = false;
  m_sToolTip.clear();
  m_bMidiLearnOffered = false;
  m_bMidiAware = false;
  m_fMovementWeight = 0.0f;
}

wxSize qelControl::DoGetBestSize() const {
  // Zero means the size is not known yet; the window's present size then serves, so that a layout
  // does not collapse it.
  if (m_iWidth != 0 && m_iHeight != 0) return wxSize(m_iWidth, m_iHeight);
  return GetSize();
}

void qelControl::setValue(float x) {
  // A disabled control stores and writes through but is not redrawn.
  const bool changed = storeValue(x) && IsThisEnabled();
  if (!changed) return;
  m_bDirty = true;
  Refresh(true, nullptr);
  // showValueTip takes this lock again, hence the recursive mutex. The text is renewed only if the
  // tip is this control's, so a value set by code opens no tip.
  std::lock_guard<std::recursive_mutex> hold(qelTipWindow::lock());
  if (qelTipWindow::current() && qelTipWindow::current()->owner() == this) showValueTip();
}

void qelControl::setValueAndDefault(float v) {
  setValue(v);
  m_fDefault = v;
}

bool qelControl::resetToDefault() {
  // A default above 1e18 stands for none; false tells the caller that the value was left as it
  // was.
  if (m_fDefault > 1e18f) return false;
  setValue(m_fDefault);
  return true;
}

void qelControl::redraw(bool now) {
  m_bDirty = true;
  Refresh(true, nullptr);
  if (now) Update();
}

bool qelControl::Enable(bool enable) {
  // Marked before the base changes the state, which works because the repaint is deferred:
  // composing then reads the new state and picks the opacity.
  m_bDirty = true;
  Refresh(true, nullptr);
  return wxControl::Enable(enable);
}

void qelControl::setSkinPath(const wxString& path) {
  m_sSkinPath = path;
  // Loaders add the slash themselves, so "blue/" is kept as "blue". Only one separator is removed.
  if (m_sSkinPath.EndsWith("/") || m_sSkinPath.EndsWith("\\")) m_sSkinPath.RemoveLast();
  loadSkin();
}

void qelControl::setType(int type) {
  m_iType = type;
  // Has to precede loadSkin, since a loader such as the push button's refuses while it still holds
  // images.
  freeBitmaps();
  loadSkin();
}

void qelControl::loadSkin() {
  if (m_iType < 0 || m_sSkinPath.empty()) return;
  const bool ok = loadBitmaps();
  if (m_bHslPending) {
    applyHslModifiers();
    m_bHslPending = false;
  }
  if (ok) m_bSkinLoaded = true;
}

void qelControl::setHslModifiers(const wxString& text) {
  // Three numbers in the C locale; reading stops at the first that is missing.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  float shifts[3] = {0.0f, 0.0f, 0.0f};
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* p = utf8.data();
  for (float& s : shifts) {
    char* end = nullptr;
    const float v = strtof_l(p, &end, cLocale);
    // "0.1 0 -0.2" fills all three shifts. "0.1,0.2" gives 0.1, 0 and 0, because the second read
    // starts at the comma and finds no number.
    if (end == p) break;
    s = v;
    p = end;
  }
  m_fHue = shifts[0];
  m_fSaturation = shifts[1];
  m_fLightness = shifts[2];
  m_bHslPending = true;
  applyHslModifiers();
  m_bHslPending = false;
}

void qelControl::setBackgroundSource(qelBitmap** slot) {
  const bool changed = slot != m_ppBackground;
  // Keeping the slot's address rather than the bitmap lets the panel swap its background; each
  // composition looks it up again. The cache is dropped even for the same slot, as the bitmap
  // behind it may differ.
  m_ppBackground = slot;
  invalidateCache();
  if (changed) redraw(false);
}

void qelControl::adoptNotebookBackground() {
  // The nearest notebook decides. Its colour shows through drawBackground when there is no panel
  // bitmap.
  for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
    auto* notebook = dynamic_cast<wxNotebook*>(w);
    if (!notebook) continue;
    QEL_LOG(QEL_LOG_VERBOSE, "Slider (...)parent is a notebook.");
    const wxColour colour = notebook->GetThemeBackgroundColour();
    if (colour.IsOk()) {
      QEL_LOG(QEL_LOG_VERBOSE, "Adjusting background color");
      SetBackgroundColour(colour);
    }
    return;
  }
}

// The limit is the largest float below 2^31; 2147483647 itself would round up to 2^31 and
// overflow. So 2.9 becomes 2, -2.9 becomes -2 and 3e9 becomes 2147483520.
wxScrollEvent qelControl::thumbTrackEvent(float value) {
  // Held inside int's range: a huge value has no defined conversion.
  wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, GetId(),
                      static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f)), 0);
  event.SetEventObject(this);
  return event;
}

qelControl*& qelControl::menuControl() {
  static qelControl* control = nullptr;
  return control;
}

qelControl* qelControl::takeMenuControl() {
  // Reading also clears, so one opened menu is answered once; null means that none is waiting or
  // that its control was destroyed.
  qelControl* control = menuControl();
  menuControl() = nullptr;
  return control;
}
