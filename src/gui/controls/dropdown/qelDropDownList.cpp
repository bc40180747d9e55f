#include "gui/controls/dropdown/qelDropDownList.h"

#include <cctype>

int qelDropDownList::appendItem(const wxString& text, const wxString& extra, int value) {
  m_items.push_back({m_iNextId, text, value, extra});
  ++m_iNextId;
  return count() - 1;
}

const qelDropDownItem* qelDropDownList::selectedItem() const {
  if (m_iSelected < 0 || m_iSelected >= count()) return nullptr;
  return &m_items[static_cast<size_t>(m_iSelected)];
}

wxString qelDropDownList::tipFor(int index) const {
  if (m_items.empty()) return "No items";
  if (index < 0 || index >= count()) return "Available items";
  wxString text = m_items[static_cast<size_t>(index)].text;
  text.Replace("%", "%%");
  return text;
}

wxString qelDropDownList::faceText() const {
  if (const qelDropDownItem* item = selectedItem()) return item->text;
  return m_sCustomText.empty() ? wxString("-") : m_sCustomText;
}

int qelDropDownList::findByValue(int value) const {
  for (int i = 0; i < count(); ++i)
    if (m_items[static_cast<size_t>(i)].value == value) return i;
  return -1;
}

int qelDropDownList::findById(int id) const {
  for (int i = 0; i < count(); ++i)
    if (m_items[static_cast<size_t>(i)].id == id) return i;
  return -1;
}

int qelDropDownList::findByText(const wxString& text) const {
  for (int i = 0; i < count(); ++i)
    if (m_items[static_cast<size_t>(i)].text == text) return i;
  return -1;
}

int qelDropDownList::findByExtra(const wxString& path) const {
  for (int i = 0; i < count(); ++i)
    if (samePath(m_items[static_cast<size_t>(i)].extra, path)) return i;
  return -1;
}

bool qelDropDownList::samePath(const wxString& a, const wxString& b) {
  // Byte-wise upper case, as file names are compared on the systems that wrote them.
  const auto normal = [](const wxString& s) {
    std::string bytes = s.utf8_string();
    for (char& c : bytes) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return bytes;
  };
  return normal(a) == normal(b);
}

int qelDropDownList::stepTarget(bool next) const {
  const int target = next ? m_iSelected + 1 : m_iSelected - 1;
  if (next) return target < count() ? target : -1;
  return target >= 0 && target < count() ? target : -1;
}

qelDropDownList::Zone qelDropDownList::pressZone(int x, int y, int w, int h, int valueBox) {
  if (x > valueBox && x < w - 32 && y > 0 && y < h) return Zone::Text;
  if (x > w - 32 && x < w - 16) return Zone::AllItems;
  if (x > w - 16 && x < w) return y > h / 2 ? Zone::Next : Zone::Previous;
  return Zone::None;
}

qelDropDownList::Zone qelDropDownList::motionZone(int x, int y, int w, int h, int valueBox) {
  if (x > valueBox && x < w - 32) return Zone::Text;
  if (x > w - 32 && x < w - 16) return Zone::AllItems;
  if (x > w - 16 && x < w) return y < h / 2 ? Zone::Previous : Zone::Next;
  return Zone::None;
}
