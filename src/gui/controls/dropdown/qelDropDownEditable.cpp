/*
 * Lets the user edit a string that stays the caller's: every end of the edit either writes the
 * field into it or just drops the pointer, then leaves the modal loop. Escape is turned into the
 * field's Enter event, so both arrive in OnEnter and the field's flag tells them apart. A close
 * request or a menu key of the window below abandons the text too, but leaves a request id behind,
 * which passOnToWindow() carries out after the modal run.
 */
#include "gui/controls/dropdown/qelDropDownEditable.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/dropdown/qelNameFieldText.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <vector>

wxBEGIN_EVENT_TABLE(qelDropDownTextCtrl, wxTextCtrl)
  EVT_CHAR(qelDropDownTextCtrl::OnChar)
  EVT_TEXT_PASTE(wxID_ANY, qelDropDownTextCtrl::OnPaste)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(qelDropDownEditable, wxDialog)
  EVT_TEXT_ENTER(XRCID("IDS_TEXTEDIT"), qelDropDownEditable::OnEnter)
  EVT_LEFT_DOWN(qelDropDownEditable::OnMouseClick)
  EVT_BUTTON(XRCID("IDS_PRESS_OK"), qelDropDownEditable::OnButtonOk)
  EVT_BUTTON(XRCID("IDS_PRESS_CANCEL"), qelDropDownEditable::OnButtonCancel)
  EVT_MENU(wxID_ANY, qelDropDownEditable::OnWindowMenuKey)
wxEND_EVENT_TABLE()

void qelDropDownTextCtrl::OnChar(wxKeyEvent& event) {
  // Cleared at each key, so the flag holds only while Escape is the last key the field got.
  m_bEscapePressed = false;
  if (event.GetKeyCode() != WXK_ESCAPE) {
    event.Skip();
    return;
  }
  m_bEscapePressed = true;
  // ProcessEvent runs OnEnter before it returns, and assimilate() reads the flag there, so the
  // flag must be set before this event goes out.
  wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
  enter.SetEventObject(this);
  enter.SetString(GetValue());
  GetEventHandler()->ProcessEvent(enter);
}

// Zero and negative limits both become 0, which SetMaxLength and OnPaste alike take as no limit.
void qelDropDownTextCtrl::setLimit(int letters) {
  m_iLimit = letters > 0 ? letters : 0;
  SetMaxLength(static_cast<unsigned long>(m_iLimit));
}

namespace {

// On false, text is left as it was. The locker closes the clipboard again on each way out.
bool clipboardText(wxString& text) {
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return false;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return false;
  text = data.GetText();
  return true;
}

}  // namespace

void qelDropDownTextCtrl::OnPaste(wxClipboardTextEvent& event) {
  wxString pasted;
  if (m_iLimit == 0 || !clipboardText(pasted)) {
    event.Skip();
    return;
  }
  long from = 0;
  long to = 0;
  GetSelection(&from, &to);
  // Selected letters are counted apart because the paste replaces them. With a limit of 10, 8
  // letters held and 3 of them selected, 5 places are free, not 2.
  const std::string held = GetValue().ToStdString(wxConvUTF8);
  const std::string selected = GetRange(from, to).ToStdString(wxConvUTF8);
  const std::string taken = qelNameFieldText::taken(pasted.ToStdString(wxConvUTF8), qelNameFieldText::letters(held),
                                                    qelNameFieldText::letters(selected),
                                                    static_cast<std::size_t>(m_iLimit));
  // The event is not skipped on this path, or the toolkit would paste a second time. Without a
  // selection from equals to, and the text goes in at the caret.
  Replace(from, to, wxString::FromUTF8(taken));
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
    // The window's close button is heard from the field's showing to its end (the hold
    // goes with the field, never from inside its own request).
    if (event.IsShown() && !m_pCloseHold)
      m_pCloseHold = std::make_unique<qelCloseRequest::Hold>(m_pWindow, [this] { OnWindowCloseRequest(); });
  });
  takeWindowMenuKeys();
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer);
  m_pTextField = new qelDropDownTextCtrl(this, XRCID("IDS_TEXTEDIT"), *text, wxDefaultPosition,
                                         wxSize(parent->GetSize().x, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                         "text");
  m_pTextField->SetValue(*text);
  m_pTextField->setLimit(maxChars);
  sizer->Add(m_pTextField, 0, wxALIGN_CENTER_VERTICAL, 5);
  auto* done = new wxButton(this, XRCID("IDS_PRESS_OK"), "Done", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
  done->SetDefault();
  sizer->Add(done, 0, wxALIGN_CENTER_VERTICAL, 5);
  sizer->SetSizeHints(this);
}

// The pointer doubles as the "still open" mark: it is null after the first call, so a later end of
// the edit can neither write to the caller's string nor confirm. Escape skips the store but clears
// the pointer all the same.
void qelDropDownEditable::assimilate() {
  QEL_SCOPE("qelDropDownEditable::assimilate");
  if (!m_pTextField->m_bEscapePressed && m_psEdited) {
    QEL_LOG(QEL_LOG_STATUS, "Fetching string value");
    *m_psEdited = m_pTextField->GetValue();
    m_bConfirmed = true;
  }
  m_psEdited = nullptr;
}

// EndModal may only be called while the modal loop runs, hence the other branch. The return code
// is 1 for every end, so only confirmed() tells a stored edit from an abandoned one.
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

// With the pointer dropped and assimilate() not called, confirmed() stays false.
void qelDropDownEditable::leaveFor(int request) {
  m_psEdited = nullptr;
  m_iWindowRequest = request;
  finish();
}

void qelDropDownEditable::OnWindowCloseRequest() {
  QEL_LOG(QEL_LOG_STATUS, "The window is closed while a name is edited: the edit ends unstored");
  leaveFor(wxID_CLOSE);
}

namespace {

// Every key of the menu and its submenus, each naming its entry.
void collectMenuKeys(const wxMenu& menu, std::vector<wxAcceleratorEntry>& keys) {
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->GetSubMenu() != nullptr) collectMenuKeys(*item->GetSubMenu(), keys);
    // GetAccel() hands over a new object, or null for an entry without a key, so it is owned here
    // and deleted on each turn.
    const std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
    if (key) keys.emplace_back(key->GetFlags(), key->GetKeyCode(), item->GetId());
  }
}

}  // namespace

void qelDropDownEditable::takeWindowMenuKeys() {
  // The window's menu keys live in its own accelerator group, which a key pressed in this
  // dialog never reaches; as the dialog's accelerators the toolkit matches them itself
  // and sends the entry's menu command here, where the edit ends before the window runs it.
  auto* frame = wxDynamicCast(m_pWindow, wxFrame);
  // A top-level window that is no frame, or a frame without a menu bar, has no keys to take over.
  const wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
  if (bar == nullptr) return;
  std::vector<wxAcceleratorEntry> keys;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) collectMenuKeys(*bar->GetMenu(m), keys);
  if (!keys.empty()) SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

void qelDropDownEditable::OnWindowMenuKey(wxCommandEvent& event) {
  QEL_LOG(QEL_LOG_STATUS, "A menu key while a name is edited: the edit ends unstored");
  leaveFor(event.GetId());
}

void qelDropDownEditable::passOnToWindow() {
  if (m_pWindow == nullptr || m_iWindowRequest == wxID_NONE) return;
  // Queued, so that the window closes once the gesture that opened the field has returned.
  if (m_iWindowRequest == wxID_CLOSE) {
    // The queued call holds the window's own pointer and not this dialog, which may be gone by the
    // time it runs.
    wxWindow* window = m_pWindow;
    window->CallAfter([window] { window->Close(); });
  } else {
    m_pWindow->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, m_iWindowRequest));
  }
}
