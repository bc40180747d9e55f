#pragma once

// The compact panel descriptions of the skin. One line per panel, control,
// painted text or menu entry; the generator turns them into the XRC layout and
// paints each panel's background from them. A line reads
//   panel IDS_CHAINHEADERPANEL 750x128 background=chainHeader_background.jpg title="..."
//   knob IDS_INPUT_LEVEL 20,34 48x48 Type=1 fMin=-32 fMax=32 label="INPUT"
//   text 222,30 "PROGRAM" size=8
//   plate 60,28 40x70
//   menu IDS_POPUP_ON_MODULE_FACE
//   item IDS_DELETE_MODULE "Delete module"
//   separator
// Control lines: kind, XRC name ("-" for none), position, size, then XRC keys
// written as given, except "label", the caption painted under the control, and
// "narrowed", why a knob's range is not its code's, and "ownValue", why its double-click
// value is not its code's default. A knob bound to a described parameter may leave out
// fMin and fMax (its code's range is written) and fValue (its code's default is
// written), and give tip="Delay: {} {unit}" for qelToolTip (its code's format and unit
// are put in).
// "#" starts a comment line.

#include <string>
#include <utility>
#include <vector>

struct qelSkinItem {
  std::string kind;                                         // control kind, "text" or "plate"
  std::string name;                                         // XRC name; empty for none
  int x = 0, y = 0, width = 0, height = 0;                  // place and size on the panel
  std::vector<std::pair<std::string, std::string>> params;  // XRC keys in the given order
  std::string label;                                        // painted caption or text
  std::string narrowed;                                     // why the range is not the code's
  std::string ownValue;                                     // why fValue is not the code's default
  int line = 0;                                             // line of the description
  std::string param(const std::string& key, const std::string& fallback = "") const;
};

struct qelSkinPanel {
  std::string id;
  int width = 0, height = 0;
  std::string background;  // image file painted for the panel; empty for none
  std::string title;       // painted name of the panel
  std::string face;        // face style of the background
  std::vector<qelSkinItem> items;
};

struct qelSkinMenuItem {
  std::string id;  // empty for a separator
  std::string label;
  bool checkable = false;
};

struct qelSkinMenu {
  std::string id;
  std::vector<qelSkinMenuItem> items;
};

class qelSkinDescription {
 public:
  // Adds the panels and menus of one description text; false with a message
  // naming the source and line on the first fault (nothing of that text is kept).
  bool parse(const std::string& text, const std::string& source, std::string& error);

  const std::vector<qelSkinPanel>& panels() const { return m_panels; }
  std::vector<qelSkinPanel>& panels() { return m_panels; }
  const std::vector<qelSkinMenu>& menus() const { return m_menus; }
  const qelSkinPanel* findPanel(const std::string& id) const;

  // Control kinds and the XRC class each one makes.
  static const char* xrcClass(const std::string& kind);
  // Whether the kind takes its size from the layout (the others size themselves from their images).
  static bool layoutSized(const std::string& kind);
  // Whether the kind draws skin images from a folder.
  static bool skinned(const std::string& kind);

 private:
  std::vector<qelSkinPanel> m_panels;
  std::vector<qelSkinMenu> m_menus;
};
