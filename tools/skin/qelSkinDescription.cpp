/*
 * Reads the text form of a skin description, line by line, into panels with their items and menus
 * with their entries. parse() cuts each line into words with tokenize(), decides by the first word
 * what the line is and fills its structures through small number and key=value helpers, which
 * report failure by returning false. The table kKinds ties each control word to its class and
 * flags; parse() uses it to recognise controls, and the lookups by kind answer from it.
 */
#include "skin/qelSkinDescription.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <sstream>

namespace {

struct Kind {
  const char* kind;
  const char* xrcClass;
  bool layoutSized;
  bool skinned;
};

// A row here is enough for parse() to accept a new control word. The words parse() tests earlier,
// such as text or panel, would never reach this table. Several words may share a class, as
// statictext and placeholder do, so lookups go by word.
constexpr Kind kKinds[] = {
    {"knob", "qelKnob", false, true},
    {"button", "qelPushButton", false, true},
    {"perspective", "qelPerspectiveButton", false, true},
    {"filmstrip", "qelFilmStripControl", false, true},
    {"filmstrip2", "qelFilmStripControl2", false, true},
    {"slider", "qelSlider", false, true},
    {"progress", "qelSimpleProgress", true, true},
    {"dropdown", "qelDropDown", true, true},
    {"display", "qelTextDisplay", true, true},
    {"graph", "qelGraph", true, true},
    {"statictext", "qelStaticText", true, false},
    {"picture", "qelStaticBitmap", true, false},
    {"placeholder", "qelStaticText", true, false},
};

const Kind* findKind(const std::string& kind) {
  for (const Kind& k : kKinds)
    if (kind == k.kind) return &k;
  return nullptr;
}

// Splits a line into words; a double-quoted part (with \" and \\ inside) stays one word.
bool tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  std::string word;
  // inWord is kept apart from word so that an empty quoted part still counts as a word: the line
  // text 4,8 "" gives three words.
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A backslash before any other character, or outside quotes, is ordinary text.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) words.push_back(word);
  return true;
}

// The whole string must be a number: -5 passes, while an empty string, +5, 12a and a value too
// large for int fail. 12a still stores 12, so value counts only after a true result.
bool parseInt(std::string_view s, int& value) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, value);
  return ec == std::errc() && p == end;
}

// Only the first separator splits, so 48x32 gives 48 and 32, while 1x2x3 fails on the rest, 2x3.
bool parsePair(const std::string& s, char separator, int& a, int& b) {
  const size_t at = s.find(separator);
  if (at == std::string::npos) return false;
  return parseInt(std::string_view(s).substr(0, at), a) && parseInt(std::string_view(s).substr(at + 1), b);
}

bool splitKey(const std::string& word, std::string& key, std::string& value) {
  const size_t at = word.find('=');
  if (at == std::string::npos || at == 0) return false;
  key = word.substr(0, at);
  value = word.substr(at + 1);
  return true;
}

// XRC keys become element names: letters, digits and underscores only.
bool isKeyName(const std::string& key) {
  // isalnum is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the cast.
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return !key.empty();
}

}  // namespace

// parse() keeps repeated keys, and the first one wins here. The keys label, narrowed and ownValue
// go to fields of their own and are not found this way.
std::string qelSkinItem::param(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : params)
    if (k == key) return v;
  return fallback;
}

const char* qelSkinDescription::xrcClass(const std::string& kind) {
  const Kind* k = findKind(kind);
  return k ? k->xrcClass : nullptr;
}

bool qelSkinDescription::layoutSized(const std::string& kind) {
  const Kind* k = findKind(kind);
  return k && k->layoutSized;
}

bool qelSkinDescription::skinned(const std::string& kind) {
  const Kind* k = findKind(kind);
  return k && k->skinned;
}

const qelSkinPanel* qelSkinDescription::findPanel(const std::string& id) const {
  for (const qelSkinPanel& p : m_panels)
    if (p.id == id) return &p;
  return nullptr;
}

bool qelSkinDescription::parse(const std::string& text, const std::string& source, std::string& error) {
  // Results collect here and join the members only after the last line, so a failed parse leaves
  // the description as it was; repeated successful calls add up.
  std::vector<qelSkinPanel> panels;
  std::vector<qelSkinMenu> menus;
  // There is no closing word: a block lasts until the next panel or menu line. The back() calls
  // below are valid because open leaves None only after a push.
  enum class Open { None, Panel, Menu } open = Open::None;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = source + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> w;
    std::string why;
    if (!tokenize(line, w, why)) return fail(why);
    // The # starts a comment only at the beginning of the first word; later in a line it is plain
    // text.
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& head = w[0];
    if (head == "panel") {
      qelSkinPanel p;
      if (w.size() < 3 || !parsePair(w[2], 'x', p.width, p.height) || p.width <= 0 || p.height <= 0)
        return fail("panel needs an id and a size WxH");
      p.id = w[1];
      bool twice = findPanel(p.id) != nullptr;
      for (const qelSkinPanel& earlier : panels) twice = twice || earlier.id == p.id;
      if (twice) return fail("panel " + p.id + " described twice");
      for (size_t i = 3; i < w.size(); ++i) {
        std::string key, value;
        if (!splitKey(w[i], key, value)) return fail("expected key=value: " + w[i]);
        if (key == "background")
          p.background = value;
        else if (key == "title")
          p.title = value;
        else if (key == "face")
          p.face = value;
        else
          return fail("unknown panel key " + key);
      }
      panels.push_back(p);
      open = Open::Panel;
    } else if (head == "menu") {
      if (w.size() != 2) return fail("menu needs an id");
      menus.push_back({w[1], {}});
      open = Open::Menu;
    } else if (head == "item" || head == "separator") {
      if (open != Open::Menu) return fail("menu entry outside a menu");
      qelSkinMenuItem item;
      if (head == "item") {
        if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "checkable"))
          return fail("item needs an id, a label and optionally checkable");
        item = {w[1], w[2], w.size() == 4};
      } else if (w.size() != 1) {
        return fail("separator takes nothing");
      }
      menus.back().items.push_back(item);
    } else {
      if (open != Open::Panel) return fail("control outside a panel");
      qelSkinItem item;
      item.kind = head;
      item.line = number;
      size_t i = 1;
      if (head == "text") {
        if (w.size() < 3 || !parsePair(w[1], ',', item.x, item.y)) return fail("text needs x,y and a text");
        item.label = w[2];
        i = 3;
      } else if (head == "plate") {
        if (w.size() < 3 || !parsePair(w[1], ',', item.x, item.y) || !parsePair(w[2], 'x', item.width, item.height))
          return fail("plate needs x,y and WxH");
        i = 3;
      } else if (xrcClass(head)) {
        if (w.size() < 4 || !parsePair(w[2], ',', item.x, item.y) || !parsePair(w[3], 'x', item.width, item.height))
          return fail(head + " needs a name, x,y and WxH");
        // The dash keeps the place of a missing name, so position and size stay the third and
        // fourth words.
        item.name = w[1] == "-" ? "" : w[1];
        i = 4;
      } else {
        return fail("unknown line kind " + head);
      }
      // i starts behind the fixed words of each kind. A label= key here replaces the text already
      // taken from a text line.
      for (; i < w.size(); ++i) {
        std::string key, value;
        if (!splitKey(w[i], key, value)) return fail("expected key=value: " + w[i]);
        if (!isKeyName(key)) return fail("not a key name: " + key);
        if (key == "label")
          item.label = value;
        else if (key == "narrowed")
          item.narrowed = value;
        else if (key == "ownValue")
          item.ownValue = value;
        else
          item.params.emplace_back(key, value);
      }
      panels.back().items.push_back(item);
    }
  }
  m_panels.insert(m_panels.end(), panels.begin(), panels.end());
  m_menus.insert(m_menus.end(), menus.begin(), menus.end());
  return true;
}
