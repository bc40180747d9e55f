#pragma once

// The picture and the button row of the skinned message box, worked out without a
// window: the text is laid out on a canvas of twice the size and halved, so it shows
// smooth; the background stands centred at the bottom, the icon at the top left.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qelBitmap;
class wxFont;

class qelMessageComposer {
 public:
  static constexpr int kFontHeight = 28;  // canvas pixels per text line
  static constexpr int kTextTop = 40;     // canvas y of the first line
  static constexpr int kLabelWidth = 80;
  static constexpr int kLabelHeight = 22;
  // The band at the bottom of the box that the keys stand in: the background's dark strip
  // (its bottom 80 rows, halved as the picture is).
  static constexpr int kKeyStripHeight = 40;
  static constexpr int kIconAt = 20;  // the icon's left and top in the box

  struct Label {
    wxString name;  // XRC name of the button id
    wxString text;
    int x;
    int y;
  };

  // The style as shown: the question icon for a box that asks and names no icon, the
  // information icon for one that tells; an OK button when it names no button.
  static long normaliseStyle(long style);
  // The answer of a box that failed or was closed without a button.
  static int refusingAnswer(long style);
  static wxString iconName(long style);
  // At most two labels, left (No or Cancel) then right (Yes or Ok), in a dialog width x height.
  static std::vector<Label> labels(long style, int width, int height);
  // The key strip of a box width x height.
  static wxRect keyStrip(int width, int height) {
    return wxRect(0, height - kKeyStripHeight, width, kKeyStripHeight);
  }
  // The label Return presses (an index into labels): No where the style names it the
  // default one (a question before a file is replaced or deleted), else the right one.
  static int defaultLabel(long style);
  // The label a key presses while the keyboard is on label `focused`, -1 for none:
  // Return the default one, Space the focused one, Alt with a label's first letter
  // ("Alt+Y", "Alt+N") that label.
  static int labelForKey(long style, int focused, int keyCode, bool alt);
  // Canvas y of every drawn line; empty lines are skipped but still advance.
  static std::vector<std::pair<int, wxString>> lineTops(const wxString& text);

  // Wraps the text at a readable width, measures it, sizes the dialog and composes its
  // picture (icon and background may be null or empty). Needs the GUI library for the text.
  void compose(const wxString& text, const qelBitmap* icon, const qelBitmap* background, wxFont* font);

  // Set before compose: the least width of the box (so that a window manager shows its
  // title whole); the text decides the width above it.
  int m_iLeastWidth = 0;
  int m_iWidth = 0;
  int m_iHeight = 0;
  int m_iTextWidth = 0;   // canvas pixels
  int m_iTextHeight = 0;
  wxRect m_textArea;  // where the text is drawn, in the box's pixels
  wxRect m_iconArea;  // where the icon is drawn; empty without one
  wxString m_sText;  // the text as drawn, wrapped
  std::shared_ptr<qelBitmap> m_pPicture;
};
