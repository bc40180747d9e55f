#include "gui/framework/midimap/autoParamMidiMap.h"

#include "framework/qelLog.h"
#include "gui/framework/midimap/qelMidiLearner.h"
#include "gui/framework/modal/qelDialogEscape.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {
const char* const kIdle = "Please select parameter from list...";
const char* const kWaiting = "Waiting for MIDI event...";
// Waiting without an input would wait for ever: the user hears where to open one.
const char* const kNoInput = "No MIDI input is open: choose one in File \u2192 MIDI devices.";
constexpr int kMappingColumn = 3;
// Room a list cell keeps around its text.
constexpr int kCellPadding = 16;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(autoParamMidiMap, wxDialog);

autoParamMidiMap::autoParamMidiMap() = default;

autoParamMidiMap::autoParamMidiMap(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                                   const wxSize& size, long style) {
  Create(parent, id, caption, position, size, style);
}

bool autoParamMidiMap::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                              const wxSize& size, long style) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
  CreateControls();
  qelDialogEscape::attach(*this);
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  Bind(wxEVT_LIST_ITEM_SELECTED, &autoParamMidiMap::OnItemSelected, this, kListId);
  Bind(wxEVT_BUTTON, &autoParamMidiMap::OnClear, this, kClearId);
  Bind(wxEVT_BUTTON, &autoParamMidiMap::OnCancel, this, kCancelId);
  Bind(wxEVT_BUTTON, &autoParamMidiMap::OnApplyMidiMap, this, wxXmlResource::GetXRCID("APPLY_MIDI_MAP"));
  return true;
}

void autoParamMidiMap::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  m_pList = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(512, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
  column->Add(m_pList, 0, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // Wide enough for the longer of its two hints, so neither is cut and the row keeps its
  // place when one replaces the other.
  m_pStatus = new wxStaticText(this, wxID_STATIC, _(kIdle), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  wxSize widest;
  for (const wxString& hint : {_(kIdle), _(kWaiting), noInputText()}) {
    const wxSize extent = m_pStatus->GetTextExtent(hint);
    widest = wxSize(std::max(widest.x, extent.x), std::max(widest.y, extent.y));
  }
  m_pStatus->SetMinSize(wxSize(widest.x + 4, widest.y));
  row->Add(m_pStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pClear = new wxButton(this, kClearId, _("Clear"));
  row->Add(m_pClear, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pCancel = new wxButton(this, kCancelId, _("Cancel"));
  row->Add(m_pCancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, wxID_CANCEL, _("Done")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void autoParamMidiMap::fillParameterList(II_miscNativeAccess* engine, int32_t moduleFilter, int32_t parameterFilter) {
  setSource(engine, moduleFilter, parameterFilter);
  // The product engine always names the modules, so the list has all four columns.
  m_pList->InsertColumn(0, "#", wxLIST_FORMAT_LEFT, 32);
  m_pList->InsertColumn(1, _("Module name"), wxLIST_FORMAT_LEFT, 120);
  m_pList->InsertColumn(2, _("Parameter name"), wxLIST_FORMAT_LEFT, 200);
  m_pList->InsertColumn(kMappingColumn, _("MIDI mapping"), wxLIST_FORMAT_LEFT, 120);
  if (!isSingleParameter()) {
    long r = 0;
    for (const Row& row : rows()) {
      m_pList->InsertItem(r, " ");
      m_pList->SetItem(r, 0, wxString::FromUTF8(row.index));
      m_pList->SetItem(r, 1, wxString::FromUTF8(row.module));
      m_pList->SetItem(r, 2, wxString::FromUTF8(row.parameter));
      m_pList->SetItem(r, kMappingColumn, wxString::FromUTF8(row.mapping));
      m_pList->SetItemBackgroundColour(r, r % 2 == 0 ? wxColour(248, 248, 248) : wxColour(255, 255, 255));
      ++r;
    }
    fitColumns();
    // The session log says what the window offers, for a user's report and the walk.
    QEL_LOG(QEL_LOG_STATUS, "MIDI map lists %ld parameters", r);
    return;
  }
  m_pList->Destroy();
  m_pClear->Destroy();
  m_pCancel->Destroy();
  m_pList = nullptr;
  m_pClear = nullptr;
  m_pCancel = nullptr;
  // The least size was the full list's: without the list the window shrinks to the hint
  // and Done, instead of keeping an empty area of the list's size.
  SetMinSize(wxDefaultSize);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  Layout();
  selectRow(0);
}

void autoParamMidiMap::OnItemSelected(wxListEvent& event) {
  const long row = event.GetIndex();
  if (m_pList && row >= 0 && row < m_pList->GetItemCount())
    QEL_LOG(QEL_LOG_STATUS, "MIDI map: row %ld chosen (%s %s: %s)", row, m_pList->GetItemText(row, 0).utf8_str().data(),
            m_pList->GetItemText(row, 1).utf8_str().data(), m_pList->GetItemText(row, 2).utf8_str().data());
  selectRow(static_cast<int32_t>(row));
}

void autoParamMidiMap::OnClear(wxCommandEvent&) { showApplied(clearRow()); }

void autoParamMidiMap::OnCancel(wxCommandEvent&) { stopLearning(); }

void autoParamMidiMap::OnApplyMidiMap(wxCommandEvent&) { showApplied(applyLearned()); }

void autoParamMidiMap::showApplied(int32_t row) {
  if (isSingleParameter()) {
    if (IsModal()) EndModal(1);
    return;
  }
  if (row >= 0 && m_pList && row < m_pList->GetItemCount()) {
    m_pList->SetItem(row, kMappingColumn, wxString::FromUTF8(mappingOf(row)));
    fitColumns();
  }
  stopLearning();
}

void autoParamMidiMap::fitColumns() {
  if (!m_pList) return;
  // Each column as wide as its widest text, and never narrower than it starts: no module,
  // parameter or mapping name is cut while the screen has room for it.
  const int starting[] = {32, 120, 200, 120};
  int total = 0;
  for (int c = 0; c < m_pList->GetColumnCount() && c < 4; ++c) {
    int widest = 0;
    for (long r = 0; r < m_pList->GetItemCount(); ++r)
      widest = std::max(widest, m_pList->GetTextExtent(m_pList->GetItemText(r, c)).x);
    const int width = std::max(starting[c], widest + kCellPadding);
    if (m_pList->GetColumnWidth(c) != width) m_pList->SetColumnWidth(c, width);
    total += width;
  }
  // The list grows to show all its columns beside the scroll bar, within the screen.
  const int wanted = total + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList) + kCellPadding;
  const int most = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this)))).GetClientArea().width - 40;
  const int width = std::min(wanted, most);
  if (width > m_pList->GetMinSize().x) {
    m_pList->SetMinSize(wxSize(width, m_pList->GetMinSize().y));
    GetSizer()->SetSizeHints(this);
    Layout();
    if (!IsShown()) Centre(wxBOTH);
  }
}

void autoParamMidiMap::queueApply() {
  // Any thread: the event queue is the one thread-safe way into the window.
  wxQueueEvent(this, new wxCommandEvent(wxEVT_BUTTON, wxXmlResource::GetXRCID("APPLY_MIDI_MAP")));
}

void autoParamMidiMap::showLearningState() {
  const bool waiting = isWaiting();
  // A key that greys itself while it holds the focus would leave the keyboard nowhere:
  // Escape and Tab would reach no window. The focus goes back to the list first.
  if (!waiting && m_pList) {
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && (focus == m_pCancel || focus == m_pClear)) m_pList->SetFocus();
  }
  if (m_pCancel) m_pCancel->Enable(waiting);
  if (m_pClear) m_pClear->Enable(waiting);
  if (!m_pStatus) return;
  if (!waiting) {
    m_pStatus->SetLabel(_(kIdle));
  } else {
    const bool input = qelMidiLearner::inputOpen();
    if (!input) QEL_LOG(QEL_LOG_STATUS, "MIDI learn: no MIDI input is open");
    m_pStatus->SetLabel(input ? _(kWaiting) : noInputText());
  }
}

wxString autoParamMidiMap::noInputText() { return wxGetTranslation(wxString::FromUTF8(kNoInput)); }

wxString autoParamMidiMap::statusText() const { return m_pStatus ? m_pStatus->GetLabel() : wxString(); }
