#pragma once

// The drop-down's list without its window: items with ids from a counter that is
// never reset, the selection, the custom text, the searches, the steps of the step
// column, the tip texts and the face's zones.

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct qelDropDownItem {
  int32_t id = 0;
  wxString text;
  int32_t value = 0;
  wxString extra;  // file drop-downs: the file's path relative to the file directory
};

class qelDropDownList {
 public:
  enum class Zone { None, Text, AllItems, Previous, Next };

  virtual ~qelDropDownList() = default;

  // Appends an item and returns its index; the id counter moves on.
  int appendItem(const wxString& text, const wxString& extra, int value);
  const qelDropDownItem* selectedItem() const;
  int count() const { return static_cast<int>(m_items.size()); }
  // The tip format for a selection: item texts with their '%' doubled, so they show as written.
  wxString tipFor(int index) const;
  // The text the face shows: the selected item's, the custom text, or "-".
  wxString faceText() const;
  // The index of the first match, or -1.
  int findByValue(int value) const;
  int findById(int id) const;
  int findByText(const wxString& text) const;
  int findByExtra(const wxString& path) const;
  // Paths equal without regard to letter case or the kind of slash.
  static bool samePath(const wxString& a, const wxString& b);
  // The target of a step, or -1 when it is not possible (no wrap-around).
  int stepTarget(bool next) const;

  // Zones of a face W x H with a value box of width valueBox; the two boundary columns belong to none.
  static Zone pressZone(int x, int y, int w, int h, int valueBox);
  // Motion names the step halves differently: the middle row reads "Next".
  static Zone motionZone(int x, int y, int w, int h, int valueBox);
  // The text cut to fit a width: its end in editable drop-downs, its beginning in others.
  template <typename Measure>
  static wxString fitText(const wxString& text, int limit, bool cutEnd, Measure widthOf) {
    const size_t n = text.length();
    wxString candidate = text;
    for (size_t k = n + 1; k-- > 0;) {
      candidate = k == n ? text : cutEnd ? text.Left(k) + "..." : "..." + text.Right(k);
      if (widthOf(candidate) <= limit) return candidate;
    }
    return candidate;
  }

  std::vector<qelDropDownItem> m_items;
  int m_iNextId = 0;     // id of the next added item
  int m_iSelected = -1;  // selected index, -1 for none
  wxString m_sCustomText;
  bool m_bEditable = false;
  bool m_bNumbered = false;
};
