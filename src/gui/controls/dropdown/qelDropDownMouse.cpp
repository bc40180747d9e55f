// The drop-down's gestures: the zones of its face, the popup choice, renaming and files.

#include "gui/controls/dropdown/qelDropDown.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDownEditable.h"
#include "gui/controls/dropdown/qelDropDownExpanded2.h"
#include "gui/framework/fileselector/qelFileSelector.h"

#include <wx/intl.h>

void qelDropDown::OnLDownControl(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  switch (pressZone(p.x, p.y, m_iWidth, m_iHeight, m_iValueBoxWidth)) {
    case Zone::Text:
      editSelectedItem();
      return;
    case Zone::AllItems:
      if (m_items.empty()) {
        startReleaseTimer(25);
        return;
      }
      m_bAllItemsPressed = true;
      redraw(true);
      startReleaseTimer(250);
      return;
    case Zone::Previous:
    case Zone::Next: {
      const bool next = pressZone(p.x, p.y, m_iWidth, m_iHeight, m_iValueBoxWidth) == Zone::Next;
      const int target = stepTarget(next);
      if (target < 0) {
        startReleaseTimer(25);
        return;
      }
      (next ? m_bNextPressed : m_bPreviousPressed) = true;
      select(target, true);
      closeValueTip();
      redraw(true);
      postSelection();
      startReleaseTimer(250);
      return;
    }
    case Zone::None:
      redraw(true);
      return;
  }
}

void qelDropDown::OnLUpControl(wxMouseEvent&) {
  QEL_SCOPE("qelDropDown::OnLUpControl");
  const bool allItems = m_bAllItemsPressed;
  m_bAllItemsPressed = m_bPreviousPressed = m_bNextPressed = false;
  redraw(true);
  if (!allItems) return;
  openAllItems();
}

void qelDropDown::openAllItems() {
  closeValueTip();
  if (m_pPopup) {
    m_pPopup->closeNow();
    m_pPopup = nullptr;
  }
  if (m_sFileDirectory.empty()) {
    m_pPopup = new qelDropDownExpanded2;
    m_pPopup->createFor(this);
    m_pPopup->Show(true);
    m_pPopup->SetFocus();
    return;
  }
  const wxString chosen = runFileSelector();
  if (chosen.empty()) return;
  m_sChosenFile = chosen;
  selectByExtra(getChosenFileRelative());
  closeValueTip();
  postSelection();
  startReleaseTimer(250);
}

wxString qelDropDown::runFileSelector() {
  qelFileSelector selector(this, qelFileSelector::kDialogId, wxGetTranslation("File Selector"), wxDefaultPosition,
                           wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  wxArrayString extensions;
  extensions.Add("wav");
  extensions.Add("ewav");
  // The selector starts where it was left the last time.
  selector.setMergedRoots(m_otherFileDirectories);
  selector.setUpForOpen(m_sFileDirectory, m_sFileStart, extensions, "Please pick Impulse Response");
  selector.ShowModal();
  m_sFileStart = selector.m_startDirectory;
  return selector.m_chosenPath;
}

void qelDropDown::OnMotionControl(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  setTipFormat(wxString(), false);
  const bool editing = m_bEditable && selectedItem();
  wxCursor cursor = *wxSTANDARD_CURSOR;
  const Zone zone = motionZone(p.x, p.y, m_iWidth, m_iHeight, m_iValueBoxWidth);
  if (editing && (p.y < 1 || p.y >= m_iHeight)) {
    // Above or below the face: no tip.
  } else if (editing && zone == Zone::Text) {
    wxString hint = m_sNameHint;
    hint.Replace("%", "%%");
    setTipFormat(hint.empty() ? tipFor(m_iSelected) : tipFor(m_iSelected) + "\n\n" + hint, false);
    cursor = wxCursor(wxCURSOR_IBEAM);
  } else if (zone == Zone::AllItems) {
    setTipFormat("All items...", false);
  } else if (zone == Zone::Previous) {
    setTipFormat("Previous", false);
  } else if (zone == Zone::Next) {
    setTipFormat("Next", false);
  } else if (!editing && selectedItem()) {
    setTipFormat(tipFor(m_iSelected), false);
  }
  SetCursor(cursor);
}

void qelDropDown::OnDoubleClickControl(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  if (p.x > m_iValueBoxWidth && p.x < m_iWidth - 32 && p.y > 0 && p.y < m_iHeight) editSelectedItem();
}

void qelDropDown::OnSelectedItem(wxCommandEvent&) {
  QEL_LOG(QEL_LOG_VERBOSE, "User selected item %d from the list", m_iPending);
  closeValueTip();
  m_selectionTimer.Stop();
  m_selectionTimer.StartOnce(100);
}

void qelDropDown::OnTimerSelectedItem(wxTimerEvent&) {
  QEL_SCOPE("qelDropDown::OnTimerSelectedItem");
  // The owner may have refilled the list since the choice: a choice beyond it is dropped.
  if (m_iPending < 0 || m_iPending >= count()) return;
  select(m_iPending, false);
  redraw(true);
  postSelection();
}

qelDropDown::EditResult qelDropDown::editSelectedItem() {
  if (!selectedItem() || m_items.empty() || !m_bEditable) return EditResult::Cancelled;
  closeValueTip();
  const int id = selectedItem()->id;
  const wxString before = selectedItem()->text;
  wxString edited = before;
  const bool confirmed = runEditor(edited);
  redraw(true);
  // The list may have changed during the modal edit: the text goes back to the same item, if it is still there.
  const int index = findById(id);
  if (!confirmed || index < 0) return EditResult::Cancelled;
  if (edited == before) return EditResult::Unchanged;
  m_items[static_cast<size_t>(index)].text = edited;
  postRename();
  return EditResult::Renamed;
}

bool qelDropDown::runEditor(wxString& text) {
  qelDropDownEditable editor(this, &text, m_iEditLimit);
  editor.ShowModal();
  editor.passOnToWindow();
  return editor.confirmed();
}
