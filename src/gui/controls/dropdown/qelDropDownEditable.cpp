#include "gui/controls/dropdown/qelDropDownEditable.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <cctype>

wxBEGIN_EVENT_TABLE(qelDropDownTextCtrl, wxTextCtrl)
  EVT_CHAR(qelDropDownTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(qelDropDownEditable, wxDialog)
  EVT_TEXT_ENTER(XRCID("IDS_TEXTEDIT"), qelDropDownEditable::OnEnter)
  EVT_LEFT_DOWN(qelDropDownEditable::OnMouseClick)
  EVT_BUTTON(XRCID("IDS_PRESS_OK"), qelDropDownEditable::OnButtonOk)
  EVT_BUTTON(XRCID("IDS_PRESS_CANCEL"), qelDropDownEditable::OnButtonCancel)
  EVT_CHAR_HOOK(qelDropDownEditable::OnCharHook)
wxEND_EVENT_TABLE()

void qelDropDownTextCtrl::OnChar(wxKeyEvent& event) {
  m_bEscapePressed = false;
  if (event.GetKeyCode() != WXK_ESCAPE) {
    event.Skip();
    return;
  }
  m_bEscapePressed = true;
  wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
  enter.SetEventObject(this);
  enter.SetString(GetValue());
  GetEventHandler()->ProcessEvent(enter);
}

qelDropDownEditable::qelDropDownEditable(qelDropDown* parent, wxString* text, int maxChars)
    : wxDialog(parent, wxID_ANY, wxString(), parent->GetScreenPosition(), wxDefaultSize, 0, "dialog"),
      m_place(parent->GetScreenPosition()),
      m_psEdited(text),
      m_pWindow(wxGetTopLevelParent(parent)) {
  // A window manager places a new dialog where it likes (centred over the main window):
  // once shown, the field is moved back over the name it renames.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) CallAfter([this] { if (GetScreenPosition() != m_place) Move(m_place); });
    // The window's close button is heard from the field's showing to its end (the watch
    // goes with the field, never from inside its own request).
    if (event.IsShown() && !m_pCloseWatch)
      m_pCloseWatch = std::make_unique<qelCloseRequestWatch>(m_pWindow, [this] { OnWindowCloseRequest(); });
  });
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer);
  m_pTextField = new qelDropDownTextCtrl(this, XRCID("IDS_TEXTEDIT"), *text, wxDefaultPosition,
                                         wxSize(parent->GetSize().x, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                         "text");
  m_pTextField->SetValue(*text);
  if (maxChars > 0) m_pTextField->SetMaxLength(static_cast<unsigned long>(maxChars));
  sizer->Add(m_pTextField, 0, wxALIGN_CENTER_VERTICAL, 5);
  auto* done = new wxButton(this, XRCID("IDS_PRESS_OK"), "Done", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
  done->SetDefault();
  sizer->Add(done, 0, wxALIGN_CENTER_VERTICAL, 5);
  sizer->SetSizeHints(this);
}

void qelDropDownEditable::assimilate() {
  QEL_SCOPE("qelDropDownEditable::assimilate");
  if (!m_pTextField->m_bEscapePressed && m_psEdited) {
    QEL_LOG(QEL_LOG_STATUS, "Fetching string value");
    *m_psEdited = m_pTextField->GetValue();
    m_bConfirmed = true;
  }
  m_psEdited = nullptr;
}

void qelDropDownEditable::finish() {
  if (IsModal())
    EndModal(1);
  else
    Hide();
}

void qelDropDownEditable::OnEnter(wxCommandEvent&) {
  QEL_SCOPE("qelDropDownEditable::OnEnter");
  assimilate();
  finish();
}

void qelDropDownEditable::OnButtonOk(wxCommandEvent&) {
  QEL_SCOPE("qelDropDownEditable::OnButtonOk");
  assimilate();
  finish();
}

void qelDropDownEditable::OnButtonCancel(wxCommandEvent&) {
  QEL_SCOPE("qelDropDownEditable::OnButtonCancel");
  m_psEdited = nullptr;
  finish();
}

void qelDropDownEditable::OnMouseClick(wxMouseEvent& event) {
  QEL_SCOPE("qelDropDownEditable::OnMouseClick");
  const wxSize size = GetClientSize();
  const wxPoint p = event.GetPosition();
  if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) {
    QEL_LOG(QEL_LOG_STATUS, "Clicks outside area");
    m_psEdited = nullptr;
    finish();
  }
}

void qelDropDownEditable::leaveFor(int request) {
  m_psEdited = nullptr;
  m_iWindowRequest = request;
  finish();
}

void qelDropDownEditable::OnWindowCloseRequest() {
  QEL_LOG(QEL_LOG_STATUS, "The window is closed while a name is edited: the edit ends unstored");
  leaveFor(wxID_CLOSE);
}

int qelDropDownEditable::menuEntryFor(const wxKeyEvent& event) const {
  auto* frame = wxDynamicCast(m_pWindow, wxFrame);
  wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
  const int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
  if (bar == nullptr || modifiers == 0) return wxID_NONE;
  const int key = std::toupper(event.GetKeyCode());
  for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      if (accel && accel->GetFlags() == modifiers && std::toupper(accel->GetKeyCode()) == key) return item->GetId();
    }
  return wxID_NONE;
}

void qelDropDownEditable::OnCharHook(wxKeyEvent& event) {
  const int entry = menuEntryFor(event);
  if (entry == wxID_NONE) {
    event.Skip();
    return;
  }
  QEL_LOG(QEL_LOG_STATUS, "A menu key while a name is edited: the edit ends unstored");
  leaveFor(entry);
}

void qelDropDownEditable::passOnToWindow() {
  if (m_pWindow == nullptr || m_iWindowRequest == wxID_NONE) return;
  // Queued, so that the window closes once the gesture that opened the field has returned.
  if (m_iWindowRequest == wxID_CLOSE) {
    wxWindow* window = m_pWindow;
    window->CallAfter([window] { window->Close(); });
  } else {
    m_pWindow->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, m_iWindowRequest));
  }
}
