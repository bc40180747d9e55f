#pragma once

// The skinned chooser of one item from a list. Its face is one row: an optional value
// box (editable drop-downs), the selected item's text, and at the right edge the
// "All items..." zone and a column stepping to the previous and the next item. Every
// user choice posts a combo-box-selected command to the parent, a rename a text-updated
// command. A drop-down with a file directory opens the file selector instead of its list.

#include "gui/controls/dropdown/qelDropDownList.h"
#include "gui/controls/qelControl.h"

#include <wx/arrstr.h>

#include <memory>

class qelDropDownExpanded2;

class qelDropDown : public qelControl, public qelDropDownList {
 public:
  static constexpr int kSelectionTimerId = 502;

  qelDropDown();
  qelDropDown(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxControlNameStr);
  ~qelDropDown() override;

  int addItem(const wxString& text, const wxString& extra, int value, bool select);
  int addItem(const wxString& text, int value, bool select);
  bool clear();
  int getSelectedValue() const;
  wxString getSelectedText() const;
  wxString getSelectedExtra() const;
  bool setCustomText(const wxString& text);
  void select(int index, bool clearTip);
  bool selectByValue(int value);
  bool selectById(int id);
  bool selectByText(const wxString& text);
  bool selectByExtra(const wxString& path);
  void setFileDirectory(const wxString& directory);
  // A file drop-down over several folders merged as one tree (the user's impulses over the
  // shipped ones); the first is the file directory, a same-named entry of it winning.
  void setFileDirectories(const wxArrayString& directories);
  // What the rename field's end did with the selected item's name.
  enum class EditResult { Cancelled, Unchanged, Renamed };
  // Opens the rename field on the selected item (editable drop-downs only); a changed
  // name is written back and posted as a rename.
  EditResult editSelectedItem();
  // The most characters the rename field takes (0: no limit).
  void setEditLimit(int chars) { m_iEditLimit = chars; }
  // What the tip over an editable drop-down's name says below the name (the skin's tip).
  void setNameHint(const wxString& hint) { m_sNameHint = hint; }
  void setEditable(bool on);
  void setNumbered(bool on);
  void postSelection();
  void postRename();
  // The chosen file's path relative to the file directory.
  wxString getChosenFileRelative() const;
  // Opens the popup list, or the file selector for a file drop-down.
  void openAllItems();

  void OnLDownControl(wxMouseEvent& event) override;
  void OnLUpControl(wxMouseEvent& event) override;
  void OnMotionControl(wxMouseEvent& event) override;
  void OnDoubleClickControl(wxMouseEvent& event) override;
  void applyHslModifiers() override;
  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;

  void OnSelectedItem(wxCommandEvent& event);
  void OnTimerSelectedItem(wxTimerEvent& event);

  std::unique_ptr<qelBitmap> m_pOverlay;
  std::unique_ptr<qelBitmap> m_pIcon;          // all-items zone
  std::unique_ptr<qelBitmap> m_pIconPrevious;  // upper half of the step column
  std::unique_ptr<qelBitmap> m_pIconNext;      // lower half of the step column
  qelDropDownExpanded2* m_pPopup = nullptr;    // the open popup list, not owned
  int m_iTextHeight = 0;                       // height of "O" in the face font; 0: not measured yet
  int m_iValueBoxWidth = 0;
  int m_iTextWidthLimit = 0;
  int m_iTextX = 0;
  wxTimer m_selectionTimer;  // applies a popup choice a moment later
  int m_iPending = -1;       // index chosen in the popup list
  bool m_bAllItemsPressed = false;
  bool m_bPreviousPressed = false;
  bool m_bNextPressed = false;
  wxString m_sChosenFile;     // full path last returned by the file selector
  wxString m_sFileDirectory;  // non-empty: a file drop-down; ends in a separator
  wxArrayString m_otherFileDirectories;  // merged below the file directory; each ends in a separator
  wxString m_sFileStart;      // where the file selector starts next time
  int m_iEditLimit = 0;       // characters the rename field takes; 0: no limit
  wxString m_sNameHint;       // shown under the name in the tip of an editable drop-down

 private:
  void initDropDown();
  // Runs a search result: select it (or nothing) and redraw.
  bool applySearch(int index);
  void drawFittedText(const wxString& text);
  void drawValueBox();
  // Runs the editor on a copy of text; the copy comes back changed or not. True when the
  // user confirmed it (Enter or "Done"), false when the edit was abandoned.
  virtual bool runEditor(wxString& text);
  // Runs the file selector; the chosen full path, or empty.
  virtual wxString runFileSelector();

  wxDECLARE_DYNAMIC_CLASS(qelDropDown);
  wxDECLARE_EVENT_TABLE();
};
