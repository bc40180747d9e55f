/*
 * Answers from the style bits which keys, icon and default a message box has, and builds its
 * picture from the text. The key questions keep no state and rest on labels, so the order there
 * gives each label index its meaning. compose works in two scales: it wraps, measures and draws
 * text in canvas pixels, then halves the canvas and adds bevel and icon at the box's own size.
 */
#include "gui/framework/modal/qelMessageComposer.h"

#include "framework/qelMessage.h"
#include "gui/framework/modal/qelMessageWrap.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/defs.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

constexpr long kButtonBits = wxYES | wxOK | wxNO | wxCANCEL;

// Empty lines are kept: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty line.
std::vector<wxString> splitLines(const wxString& text) {
  std::vector<wxString> lines;
  wxString rest = text;
  for (;;) {
    const int at = rest.Find('\n');
    if (at == wxNOT_FOUND) break;
    lines.push_back(rest.Left(at));
    rest = rest.Mid(at + 1);
  }
  lines.push_back(rest);
  return lines;
}

// A null or unusable icon counts as 0 wide, which compose takes as no icon.
int iconWidth(const qelBitmap* icon) { return icon && icon->isUsable() ? icon->m_iWidth : 0; }
int iconHeight(const qelBitmap* icon) { return icon && icon->isUsable() ? icon->m_iHeight : 0; }

}  // namespace

long qelMessageComposer::normaliseStyle(long style) {
  style = qelMessageIconed(static_cast<int32_t>(style));
  // A box without a button could never be closed.
  if ((style & kButtonBits) == 0) style |= wxOK;
  return style;
}

// Agrees with labels, where No takes the place of Cancel: a box with Yes, No and Cancel bits is
// refused with wxNO.
int qelMessageComposer::refusingAnswer(long style) { return (style & wxNO) ? wxNO : wxCANCEL; }

wxString qelMessageComposer::iconName(long style) {
  if (style & wxICON_HAND) return "mb_error";
  if (style & wxICON_QUESTION) return "mb_question";
  return "mb_exclamation";
}

std::vector<qelMessageComposer::Label> qelMessageComposer::labels(long style, int width, int height) {
  std::vector<Label> out;
  const int y = height - 32;
  // The desktop's order, as in every other box of the program: the refusing key on the
  // left, the affirmative one on the right.
  if (style & wxNO) out.push_back({"IDS_WXNO", "No", 0, y});
  else if (style & wxCANCEL) out.push_back({"IDS_WXCANCEL", "Cancel", 0, y});
  if (style & wxYES) out.push_back({"IDS_WXYES", "Yes", 0, y});
  else if (style & wxOK) out.push_back({"IDS_WXOK", "Ok", 0, y});
  // A single key is centred, and two stand 20 pixels apart around the middle. In a box 300 wide
  // one key starts at 110, or two at 60 and 160, each 80 wide.
  if (out.size() == 1) {
    out[0].x = width / 2 - 40;
  } else if (out.size() == 2) {
    out[0].x = width / 2 - 90;
    out[1].x = width / 2 + 10;
  }
  return out;
}

int qelMessageComposer::defaultLabel(long style) {
  // Only the count and order matter here, so a size of 0 will do.
  const std::vector<Label> shown = labels(style, 0, 0);
  if (shown.empty()) return -1;
  // No, when present, is the first label pushed, hence index 0. Without a No key the wxNO_DEFAULT
  // bit has no effect.
  if ((style & wxNO_DEFAULT) != 0 && (style & wxNO) != 0) return 0;
  return static_cast<int>(shown.size()) - 1;
}

int qelMessageComposer::labelForKey(long style, int focused, int keyCode, bool alt) {
  const std::vector<Label> shown = labels(style, 0, 0);
  const int count = static_cast<int>(shown.size());
  if (alt) {
    for (int i = 0; i < count; ++i)
      if (wxToupper(shown[static_cast<size_t>(i)].text[0]) == wxToupper(wxUniChar(keyCode))) return i;
    // With Alt held nothing else is tried, so Alt+Return presses no key.
    return -1;
  }
  if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER) return defaultLabel(style);
  if (keyCode == WXK_SPACE) return focused >= 0 && focused < count ? focused : -1;
  return -1;
}

std::vector<std::pair<int, wxString>> qelMessageComposer::lineTops(const wxString& text) {
  std::vector<std::pair<int, wxString>> out;
  int y = kTextTop;
  for (const wxString& line : splitLines(text)) {
    if (!line.empty()) out.emplace_back(y, line);
    // The step is fixed and also taken for empty lines: "a\n\nb" puts a at 40 and b at 96.
    y += kFontHeight;
  }
  return out;
}

void qelMessageComposer::compose(const wxString& given, const qelBitmap* icon, const qelBitmap* background,
                                 wxFont* font) {
  wxString text;
  {
    // The context serves only for measuring, so one pixel is enough.
    qelBitmap probe(1, 1);
    qelMemoryDC dc(&probe);
    dc.SetFont(*font);
    // The canvas is twice the size of the box.
    text = qelMessageWrap::wrap(given, 2 * qelMessageWrap::kReadableWidth, dc);
    m_sText = text;
    m_iTextWidth = 0;
    m_iTextHeight = 0;
    for (const wxString& line : splitLines(text)) {
      wxCoord w = 0, h = 0;
      // An empty line has no text to measure, so a W lends it its height.
      dc.GetTextExtent(line.empty() ? wxString("W") : line, &w, &h);
      if (!line.empty()) m_iTextWidth = std::max(m_iTextWidth, static_cast<int>(w));
      m_iTextHeight += static_cast<int>(h);
    }
  }
  const int iw = iconWidth(icon);
  // The 80 leaves 40 pixels on each side of the text. With an icon 32 wide and 400 canvas pixels
  // of text the box is 312 wide, and the text runs from 72 to 272.
  m_iWidth = std::max(m_iLeastWidth, iw + m_iTextWidth / 2 + 80);
  // The icon stands beside the text from the same top: a short text leaves the box as
  // tall as the icon, which then ends as far above the key strip as the text would.
  m_iHeight = std::max(m_iTextHeight / 2, iconHeight(icon)) + 70;
  m_textArea = wxRect(iw + 40, kTextTop / 2, m_iTextWidth / 2, m_iTextHeight / 2);
  m_iconArea = iw > 0 ? wxRect(kIconAt, kIconAt, iw, iconHeight(icon)) : wxRect();

  qelBitmap canvas(2 * m_iWidth, 2 * m_iHeight);
  if (background && background->isUsable() && background->m_iWidth > 0) {
    canvas.fill(*wxWHITE, true);
    canvas.drawBitmap(background, canvas.m_iWidth / 2 - background->m_iWidth / 2,
                      canvas.m_iHeight - background->m_iHeight, 1.0f);
  } else {
    canvas.fill(*wxWHITE, true);
  }
  {
    qelMemoryDC dc(&canvas);
    dc.SetFont(*font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    // The line tops are canvas values already, while m_textArea is in box pixels and needs
    // doubling.
    for (const auto& [y, line] : lineTops(text)) dc.DrawText(line, 2 * m_textArea.x, y);
  }
  m_pPicture = std::make_shared<qelBitmap>(m_iWidth, m_iHeight);
  m_pPicture->scaleDown2x(&canvas);
  // Three nested frames, each one pixel further in and half as strong, fade the edge inwards.
  m_pPicture->shadeBevel(wxRect(0, 0, m_iWidth, m_iHeight), -128);
  m_pPicture->shadeBevel(wxRect(1, 1, m_iWidth - 2, m_iHeight - 2), -64);
  m_pPicture->shadeBevel(wxRect(2, 2, m_iWidth - 4, m_iHeight - 4), -32);
  // Drawn after the halving, so the icon keeps its full size.
  if (iw > 0) m_pPicture->drawBitmap(icon, kIconAt, kIconAt, 1.0f);
}
