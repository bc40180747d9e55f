#include "gui/controls/dropdown/qelDropDownEditable.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

wxBEGIN_EVENT_TABLE(qelDropDownTextCtrl, wxTextCtrl)
  EVT_CHAR(qelDropDownTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(qelDropDownEditable, wxDialog)
  EVT_TEXT_ENTER(XRCID("IDS_TEXTEDIT"), qelDropDownEditable::OnEnter)
  EVT_LEFT_DOWN(qelDropDownEditable::OnMouseClick)
  EVT_BUTTON(XRCID("IDS_PRESS_OK"), qelDropDownEditable::OnButtonOk)
  EVT_BUTTON(XRCID("IDS_PRESS_CANCEL"), qelDropDownEditable::OnButtonCancel)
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

qelDropDownEditable::qelDropDownEditable(qelDropDown* parent, wxString* text)
    : wxDialog(parent, wxID_ANY, wxString(), parent->GetScreenPosition(), wxDefaultSize, 0, "dialog"),
      m_place(parent->GetScreenPosition()),
      m_psEdited(text) {
  // A window manager places a new dialog where it likes (centred over the main window):
  // once shown, the field is moved back over the name it renames.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) CallAfter([this] { if (GetScreenPosition() != m_place) Move(m_place); });
  });
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer);
  m_pTextField = new qelDropDownTextCtrl(this, XRCID("IDS_TEXTEDIT"), *text, wxDefaultPosition,
                                         wxSize(parent->GetSize().x, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                         "text");
  m_pTextField->SetValue(*text);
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
