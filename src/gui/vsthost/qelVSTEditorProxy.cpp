#include "gui/vsthost/qelVSTEditorProxy.h"

#include "framework/II_miscModulePanel.h"
#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/chooser/qelVisibleScrollBar.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/vsthost/qelEditorPlacement.h"
#include "gui/vsthost/qelToolkitHandlers.h"
#include "gui/vsthost/qelX11WindowId.h"
#include "modules/vsthost/qelPluginCode.h"
#include "modules/vsthost/qelVSThost.h"

#include <wx/display.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

wxBEGIN_EVENT_TABLE(qelVSTEditorProxy, wxDialog)
  EVT_CLOSE(qelVSTEditorProxy::OnClose)
  EVT_TIMER(qelVSTEditorProxy::kIdleTimerId, qelVSTEditorProxy::OnIdleTimer)
  EVT_SCROLL_THUMBTRACK(qelVSTEditorProxy::OnParameterSlider)
wxEND_EVENT_TABLE()

namespace {

// Parameter texts: 72 bytes, far above the 8 to 24 plug-ins may write; one more keeps a terminator.
constexpr size_t kParamTextBytes = 72;

// An editor rectangle outside this is the plug-in's mistake; the window keeps its default size.
constexpr int kMaxEditorSide = 8192;

}  // namespace

qelVSTEditorProxy::qelVSTEditorProxy(wxWindow* parent, qelVSTEditorProxy** ownerSlot, AEffect* effect,
                                     qelVSThost* host)
    : wxDialog(parent, wxID_ANY, wxString()), m_ppOwnerSlot(ownerSlot), m_pEffect(effect), m_pHost(host) {
  if (m_ppOwnerSlot != nullptr) *m_ppOwnerSlot = this;
  if ((effect->flags & effFlagsHasEditor) != 0) {
    QEL_LOG(QEL_LOG_STATUS, "Plugin has editor GUI");
    if (m_pHost == nullptr || m_pHost->mayOpenOwnEditor()) m_bHasEditor = openPluginEditor();
  }
  if (!m_bHasEditor) buildSimpleEditor();
  qelDialogEscape::attach(*this);
  SetTitle(m_pHost != nullptr ? wxString::FromUTF8(m_pHost->name()) : wxString());
  m_pTimer = std::make_unique<wxTimer>(this, kIdleTimerId);
  m_pTimer->Start(100);
}

qelVSTEditorProxy::~qelVSTEditorProxy() {
  if (m_pTimer) m_pTimer->Stop();
  m_pTimer.reset();
  unprepareGUI();
  m_lParameters.clear();
}

wxString qelVSTEditorProxy::askParamText(int32_t opcode, int32_t index) {
  char buffer[kParamTextBytes + 1] = {};
  m_pEffect->dispatcher(m_pEffect, opcode, index, 0, buffer, 0.0f);
  buffer[kParamTextBytes] = '\0';
  const size_t n = strnlen(buffer, kParamTextBytes);
  wxString text = wxString::FromUTF8(buffer, n);
  return text.empty() && n > 0 ? wxString(buffer, wxConvISO8859_1, n) : text;
}

wxString qelVSTEditorProxy::escapePercent(const wxString& text) {
  wxString out = text;
  out.Replace("%", "%%");
  return out;
}

bool qelVSTEditorProxy::isSensibleEditorSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxEditorSide && height <= kMaxEditorSide;
}

void qelVSTEditorProxy::sizeToEditorRect(bool first) {
  ERect* rect = nullptr;
  m_pEffect->dispatcher(m_pEffect, effEditGetRect, 0, 0, &rect, 0.0f);
  if (rect == nullptr) {
    if (first) QEL_LOG(QEL_LOG_VERBOSE, "Unknown size of VST editor");
    return;
  }
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  if (!isSensibleEditorSize(width, height)) {
    if (first) QEL_LOG(QEL_LOG_WARNING, "Ignoring the VST editor's size %d x %d", width, height);
    return;
  }
  if (!first && GetClientSize() == wxSize(width, height)) return;
  SetClientSize(width, height);
  QEL_LOG(QEL_LOG_VERBOSE, "Size of VST editor is %d x %d", width, height);
}

bool qelVSTEditorProxy::openPluginEditor() {
  // The plug-in draws into an X11 window; under Wayland there is none to hand it. This is
  // settled before the first editor call: some plug-ins fault in any editor call, the
  // size query included, when there is no X11 display.
  const uintptr_t windowId = qelX11WindowId::of(this);
  if (windowId == 0) {
    QEL_LOG(QEL_LOG_STATUS, "No X11 window for the plug-in's editor; showing the simplified GUI");
    return false;
  }
  // The editor may replace the toolkit's X handlers: the ones in place now are noted.
  qelToolkitHandlers::editorOpening();
  sizeToEditorRect(true);
  placeClearOfKey();
  Show();
  m_pEffect->dispatcher(m_pEffect, effEditOpen, 0, 0, reinterpret_cast<void*>(windowId), 0.0f);
  // Many editors know their size only once they are open.
  sizeToEditorRect(false);
  keepKeyReachable();
  return true;
}

bool qelVSTEditorProxy::resizeEditor(int width, int height) {
  if (!isSensibleEditorSize(width, height)) {
    QEL_LOG(QEL_LOG_WARNING, "Ignoring the VST editor's size request %d x %d", width, height);
    return false;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "VST editor asks for %d x %d", width, height);
  if (!wxIsMainThread()) {
    CallAfter([this, width, height] {
      SetClientSize(width, height);
      keepKeyReachable();
    });
    return true;
  }
  SetClientSize(width, height);
  keepKeyReachable();
  return true;
}

void qelVSTEditorProxy::buildSimpleEditor() {
  QEL_LOG(QEL_LOG_STATUS, "Plugin lacks editor GUI. Creating simplified GUI");
  // The rows scroll: a plug-in with many parameters gets a window no taller than the
  // display, and every row stays reachable.
  m_pRows = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_pRows->SetSizer(sizer);
  const int32_t count = m_pEffect->numParams > 0 ? m_pEffect->numParams : 0;
  QEL_LOG(QEL_LOG_TEXTDUMP, "Enumerating %d VST parameters", count);
  for (int32_t k = 0; k < count; ++k) {
    const wxString label = askParamText(effGetParamLabel, k);
    const wxString display = askParamText(effGetParamDisplay, k);
    const wxString name = askParamText(effGetParamName, k);
    QEL_LOG(QEL_LOG_TEXTDUMP, "Enumerating VST parameter: %s, %s, %s", label.utf8_str().data(),
            display.utf8_str().data(), name.utf8_str().data());
    const float value = m_pEffect->getParameter(m_pEffect, k);
    auto* slider = new qelSlider(m_pRows, wxID_ANY, wxDefaultPosition, wxSize(kSliderWidth, kSliderHeight), wxBORDER_NONE);
    slider->m_fLog = -1.0f;
    slider->setType(2);
    slider->setSkinPath("skins");
    slider->loadSkin();
    slider->setVertical(false);
    slider->setLabel(label);
    slider->setMax(1.0f);
    slider->setMin(0.0f);
    slider->setValuePrintf(escapePercent(display));
    slider->setValue(value);
    // The texts are shown as written: no mnemonics, no ellipsis.
    auto* nameText = new wxStaticText(m_pRows, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kNameWidth, -1),
                                      wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    nameText->SetLabelText(name);
    auto* valueText = new wxStaticText(m_pRows, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kValueWidth, -1),
                                       wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(nameText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    row->Add(slider, 0, wxALL, 5);
    row->Add(valueText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    m_lParameters.push_back({slider->GetId(), k, slider, value, label, display, name, nameText, valueText});
    showValueBeside(m_lParameters.back());
  }
  if (count == 0) {
    // An empty window would be a speck on the screen, and EDITOR would seem to do nothing.
    QEL_LOG(QEL_LOG_STATUS, "The plug-in has no editor and no parameters; the window says so");
    m_pNothingToShow = new wxStaticText(m_pRows, wxID_ANY, nothingToShowText());
    sizer->Add(m_pNothingToShow, 0, wxALL, 20);
  }
  const wxSize rows = sizer->GetMinSize();
  const int tallest = std::max(kRowStep, usableDisplay().height - kDecorationAllowance);
  const bool scrolls = rows.y > tallest;
  m_pRows->SetScrollRate(0, kRowStep);
  m_pRows->SetMinSize(wxSize(rows.x + (scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pRows) : 0),
                             std::min(rows.y, tallest)));
  // Rows cut off at the bottom show it by a scroll bar that stays, not by one that
  // appears only while the pointer moves over it.
  if (scrolls) qelShowVerticalScrollBarAlways(m_pRows);
  // The wheel scrolls the rows wherever the pointer is: over a slider too, which hands
  // the wheel to its parent.
  m_pRows->Bind(wxEVT_MOUSEWHEEL, &qelVSTEditorProxy::OnRowsWheel, this);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(m_pRows, 1, wxEXPAND);
  SetSizer(outer);
  m_pRows->FitInside();
  outer->Fit(this);
  Layout();
  placeClearOfKey();
  Show();
}

wxString qelVSTEditorProxy::nothingToShowText() {
  return wxGetTranslation("This plug-in has no editor of its own and no parameters:\nthere is nothing to show or set here.");
}

wxRect qelVSTEditorProxy::usableDisplay() const {
  const wxWindow* near = GetParent() != nullptr ? GetParent() : this;
  const int index = wxDisplay::GetFromWindow(near);
  return wxDisplay(index != wxNOT_FOUND ? static_cast<unsigned>(index) : 0u).GetClientArea();
}

void qelVSTEditorProxy::placeClearOfKey() {
  wxWindow* panel = GetParent();
  if (panel == nullptr) return;
  std::vector<wxRect> keepClear{panel->GetScreenRect()};
  // The host panel's key that opens and closes this window.
  if (wxWindow* key = panel->FindWindow(XRCID("IDS_OPEN_GUI"))) keepClear.push_back(key->GetScreenRect());
  Move(qelEditorPlacement::clearOf(GetSize(), usableDisplay(), keepClear));
}

void qelVSTEditorProxy::keepKeyReachable() {
  wxWindow* panel = GetParent();
  wxWindow* key = panel != nullptr ? panel->FindWindow(XRCID("IDS_OPEN_GUI")) : nullptr;
  if (key != nullptr && GetScreenRect().Intersects(key->GetScreenRect())) placeClearOfKey();
}

void qelVSTEditorProxy::showValueBeside(const qelVSTParameterEntry& entry) {
  // A slider with a unit label draws the value itself; the text beside it stays empty
  // then (it keeps its room, so the sliders stay in line).
  entry.pValue->SetLabelText(entry.pSlider->showsValue() ? wxString() : entry.sDisplay);
}

void qelVSTEditorProxy::OnClose(wxCloseEvent&) {
  // The host closes its own window, as its editor button does: the plug-in's own editor
  // is noted while it closes, with the chain written first.
  if (m_pHost != nullptr && m_ppOwnerSlot != nullptr && *m_ppOwnerSlot == this) {
    m_pHost->closeGUIAsked();
    return;
  }
  Destroy();
}

bool qelVSTEditorProxy::Destroy() {
  unprepareGUI();
  Hide();
  return wxDialog::Destroy();
}

void qelVSTEditorProxy::unprepareGUI() {
  if (m_pEffect == nullptr) return;
  if (m_bHasEditor) {
    // What the plug-in's threads opened for the editor stays mapped when the editor closes it.
    qelPluginCode::keepArrivals();
    m_pEffect->dispatcher(m_pEffect, effEditClose, 0, 0, nullptr, 0.0f);
    qelToolkitHandlers::editorClosed();
  }
  if (m_ppOwnerSlot != nullptr && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
  m_pEffect = nullptr;
}

void qelVSTEditorProxy::OnIdleTimer(wxTimerEvent&) {
  if (m_pEffect != nullptr && m_bHasEditor) m_pEffect->dispatcher(m_pEffect, effEditIdle, 0, 0, nullptr, 0.0f);
}

void qelVSTEditorProxy::OnParameterSlider(wxScrollEvent& event) { parameterMoved(event.GetId()); }

void qelVSTEditorProxy::OnRowsWheel(wxMouseEvent& event) {
  if (m_pRows == nullptr || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) return;
  // One row per line the desktop scrolls per notch.
  const int lines = -event.GetWheelRotation() * std::max(1, event.GetLinesPerAction()) / event.GetWheelDelta();
  int x = 0, y = 0;
  m_pRows->GetViewStart(&x, &y);
  m_pRows->Scroll(-1, std::max(0, y + lines));
}

void qelVSTEditorProxy::parameterMoved(int32_t windowId) {
  if (m_pEffect == nullptr) return;
  for (qelVSTParameterEntry& entry : m_lParameters) {
    if (entry.iId != windowId) continue;
    // getValue gives the mirrored value of an inverted range and whole numbers while stepping.
    const float v = entry.pSlider->getValue();
    entry.fValue = v;
    m_pEffect->setParameter(m_pEffect, entry.iIndex, v);
    qelChainChanges::mark();
    entry.sDisplay = askParamText(effGetParamDisplay, entry.iIndex);
    entry.pSlider->setValuePrintf(escapePercent(entry.sDisplay));
    // A plug-in may keep a value of its own (steps, a refused change): the slider shows
    // what it holds, as its text does.
    entry.pSlider->setValue(heldValue(entry.iIndex, v));
    showValueBeside(entry);
    return;
  }
}

float qelVSTEditorProxy::heldValue(int32_t index, float sent) const {
  const float held = m_pEffect->getParameter(m_pEffect, index);
  // An answer outside the range is the plug-in's mistake: the slider keeps what was sent.
  return std::isfinite(held) && held >= 0.0f && held <= 1.0f ? held : sent;
}

void qelVSTEditorProxy::installHooks() {
  qelVSThost::EditorHooks hooks;
  hooks.open = [](qelWindowHandle parent, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost* host) {
    auto* panel = static_cast<II_miscModulePanel*>(const_cast<void*>(parent));
    new qelVSTEditorProxy(dynamic_cast<wxWindow*>(panel), slot, effect, host);
  };
  hooks.destroy = [](qelVSTEditorProxy* editor) { editor->Destroy(); };
  hooks.resize = [](qelVSTEditorProxy* editor, int32_t width, int32_t height) {
    return editor->resizeEditor(width, height);
  };
  hooks.reclaimHandlers = [] { qelToolkitHandlers::pluginClosed(); };
  // The toolkit has set its X handlers when it opened the display.
  qelToolkitHandlers::note();
  qelVSThost::setEditorHooks(std::move(hooks));
}
