/*
 * Draws a drop-down face and keeps its list of items with at most one selected, or a custom text
 * in place of a selection. Changes to items or selection go through select(), which also sets the
 * tip, and then ask for a redraw. OnDoComposeBitmap() paints the face from that state in layers,
 * using images that loadBitmaps() fetched for the current size. The parent learns of a choice or a
 * rename through queued events, which the selecting methods here do not send themselves.
 */
#include "gui/controls/dropdown/qelDropDown.h"

#include "gui/controls/dropdown/qelDropDownExpanded2.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelColour.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

wxIMPLEMENT_DYNAMIC_CLASS(qelDropDown, qelControl);

wxBEGIN_EVENT_TABLE(qelDropDown, qelControl)
  EVT_MENU(XRCID("IDS_SELECTED_ITEM"), qelDropDown::OnSelectedItem)
  EVT_TIMER(qelDropDown::kSelectionTimerId, qelDropDown::OnTimerSelectedItem)
wxEND_EVENT_TABLE()

qelDropDown::qelDropDown() { initDropDown(); }

// wxWANTS_CHARS lets the control receive keys such as the arrows, Tab and Enter, which a dialog
// would otherwise use for navigation.
qelDropDown::qelDropDown(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER | wxWANTS_CHARS, validator, name) {
  initDropDown();
}

qelDropDown::~qelDropDown() {
  m_selectionTimer.Stop();
  // The popup is a child window and goes with this one; it must not reach back.
  if (m_pPopup) m_pPopup->forgetOwner();
}

void qelDropDown::initDropDown() {
  m_bReliefOn = true;
  m_fReliefA = 1.0f;
  m_fReliefB = 0.5f;
  m_bCaptureMouse = false;
  // The id must match the one in the event table, or OnTimerSelectedItem() is not called.
  m_selectionTimer.SetOwner(this, kSelectionTimerId);
}

int qelDropDown::addItem(const wxString& text, const wxString& extra, int value, bool selectIt) {
  // Read before appendItem() runs, so the returned id does not depend on what that call does to
  // the counter. The id is separate from the index used for selecting.
  const int id = m_iNextId;
  const int index = appendItem(text, extra, value);
  if (selectIt) {
    select(index, false);
    redraw(true);
  }
  return id;
}

int qelDropDown::addItem(const wxString& text, int value, bool selectIt) {
  return addItem(text, wxString(), value, selectIt);
}

bool qelDropDown::clear() {
  m_items.clear();
  // The old index would point past the emptied list, so the selection goes too.
  select(-1, false);
  redraw(false);
  return true;
}

// 0 also stands for "nothing selected", so an item whose value is 0 cannot be told apart by this
// call.
int qelDropDown::getSelectedValue() const { return selectedItem() ? selectedItem()->value : 0; }

wxString qelDropDown::getSelectedText() const { return selectedItem() ? selectedItem()->text : wxString(); }

wxString qelDropDown::getSelectedExtra() const { return selectedItem() ? selectedItem()->extra : wxString(); }

// Drops the selection, so the getters above return 0 or empty strings while the custom text is
// set.
bool qelDropDown::setCustomText(const wxString& text) {
  m_iSelected = -1;
  m_sCustomText = text;
  redraw(true);
  return true;
}

void qelDropDown::select(int index, bool clearTip) {
  m_iSelected = index;
  setTipFormat(clearTip ? wxString() : tipFor(index), false);
}

// Shared end of the selectBy methods. A search without a match (negative index) still removes the
// earlier selection and custom text, and returns false. The parent gets no event.
bool qelDropDown::applySearch(int index) {
  m_iSelected = -1;
  m_sCustomText.clear();
  if (index >= 0) select(index, false);
  redraw(true);
  return m_iSelected >= 0;
}

bool qelDropDown::selectByValue(int value) { return applySearch(findByValue(value)); }

bool qelDropDown::selectById(int id) { return applySearch(findById(id)); }

bool qelDropDown::selectByText(const wxString& text) { return applySearch(findByText(text)); }

bool qelDropDown::selectByExtra(const wxString& path) { return applySearch(findByExtra(path)); }

namespace {
// An empty directory stays empty; adding a separator would turn it into the root folder.
wxString withSeparator(const wxString& directory) {
  if (directory.empty() || directory.EndsWith("/") || directory.EndsWith("\\")) return directory;
  return directory + wxFileName::GetPathSeparator();
}
}  // namespace

void qelDropDown::setFileDirectory(const wxString& directory) {
  m_sFileDirectory = withSeparator(directory);
  m_otherFileDirectories.clear();
}

void qelDropDown::setFileDirectories(const wxArrayString& directories) {
  // Has to come before the loop, since setFileDirectory() empties the list of other directories.
  // The first entry becomes the main directory.
  setFileDirectory(directories.empty() ? wxString() : directories[0]);
  for (size_t i = 1; i < directories.size(); ++i) m_otherFileDirectories.Add(withSeparator(directories[i]));
}

void qelDropDown::setEditable(bool on) {
  m_bEditable = on;
  redraw(false);
}

void qelDropDown::setNumbered(bool on) {
  m_bNumbered = on;
  redraw(false);
}

wxString qelDropDown::getChosenFileRelative() const {
  // The other directories are tried first: with "/b/" among them, "/b/x/y.wav" gives "x/y.wav".
  // Empty entries are skipped because every path starts with an empty string, so one would match
  // at once and return the whole path.
  for (const wxString& other : m_otherFileDirectories)
    if (!other.empty() && m_sChosenFile.StartsWith(other)) return m_sChosenFile.Mid(other.length());
  return m_sChosenFile.length() >= m_sFileDirectory.length() ? m_sChosenFile.Mid(m_sFileDirectory.length())
                                                             : wxString();
}

void qelDropDown::postSelection() {
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
    // Queued rather than handled at once, so the parent's handler runs after the current call has
    // returned.
    parent->GetEventHandler()->AddPendingEvent(chosen);
  }
}

void qelDropDown::postRename() {
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent renamed(wxEVT_TEXT, GetId());
    parent->GetEventHandler()->AddPendingEvent(renamed);
  }
}

bool qelDropDown::loadBitmaps() {
  // A loaded overlay marks the images as done. It was scaled to the size at that time, so it has
  // to be dropped before a new size can take effect.
  if (m_pOverlay) return false;
  const wxSize size = GetSize();
  m_iWidth = size.x;
  m_iHeight = size.y;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  const wxString overlay = qelSkinFilePath(folder + wxString::Format("graph_overlay_%d.png", m_iType));
  if (wxFileExists(overlay) && m_iWidth > 0 && m_iHeight > 0) {
    wxImage image(overlay, wxBITMAP_TYPE_ANY);
    if (image.IsOk()) m_pOverlay = std::make_unique<qelBitmap>(image.Scale(m_iWidth, m_iHeight));
  }
  // An image that cannot be loaded leaves its pointer as it was, and drawing skips the null ones.
  if (auto icon = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("graph_icon_%d.png", m_iType))))
    m_pIcon = std::move(icon);
  if (auto icon = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("graph_icon_%db.png", m_iType))))
    m_pIconPrevious = std::move(icon);
  if (auto icon = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("graph_icon_%dc.png", m_iType))))
    m_pIconNext = std::move(icon);
  return true;
}

void qelDropDown::applyHslModifiers() {
  for (qelBitmap* image : {m_pIcon.get(), m_pIconPrevious.get(), m_pIconNext.get(), m_pOverlay.get()})
    if (image) image->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
}

void qelDropDown::drawFittedText(const wxString& text) {
  qelBitmap& face = *m_pComposition;
  // fitText() measures candidates through the callback with the face's current font, so text size
  // and weight must be set before this is called.
  const wxString fitted = fitText(text, m_iTextWidthLimit, m_bEditable, [&face](const wxString& candidate) {
    int w = 0;
    int h = 0;
    face.getTextExtent(candidate, &w, &h);
    return w;
  });
  face.drawText(fitted, m_iTextX, m_iHeight / 2 - m_iTextHeight / 2, 1.0f);
}

void qelDropDown::drawValueBox() {
  // The width is 0 for a face that was not editable when the layout was measured, and then no
  // value is drawn.
  if (m_iValueBoxWidth <= 0) return;
  qelBitmap& face = *m_pComposition;
  const wxString text = selectedItem() ? wxString::Format("%d", selectedItem()->value) : wxString("-");
  face.m_iTextSize = 14;
  face.m_bTextBold = true;
  int w = 0;
  int h = 0;
  face.getTextExtent(text, &w, &h);
  face.drawText(text, m_iValueBoxWidth / 2 - w / 2, m_iHeight / 2 - h / 2, 1.0f);
}

bool qelDropDown::OnDoComposeBitmap() {
  qelBitmap& face = *m_pComposition;
  const int w = m_iWidth;
  const int h = m_iHeight;
  std::unique_ptr<qelBitmap> snapshot;
  // Copied before anything is painted, as it must hold the bare background. At full opacity the
  // copy is not needed.
  if (m_fOpacity != 1.0f) snapshot = std::make_unique<qelBitmap>(m_pComposition);
  face.m_iTextSize = 12;
  face.m_bTextBold = false;
  face.m_textColour = GetForegroundColour();
  if (!selectedItem() && m_sCustomText.empty())
    face.m_textColour = qelMixColours(GetForegroundColour(), GetBackgroundColour(), 0.5f);
  // Measured once and kept while the height is nonzero. For an editable face of 200 by 24 the
  // value box is 24 wide, the text starts at 32 and may take 200 - 24 - 48 = 128, ending at 160,
  // before the buttons at 168.
  if (m_iTextHeight == 0) {
    int ow = 0;
    face.getTextExtent("O", &ow, &m_iTextHeight);
    m_iValueBoxWidth = m_bEditable ? h : 0;
    m_iTextWidthLimit = w - m_iValueBoxWidth - 48;
    m_iTextX = m_iValueBoxWidth + 8;
  }
  face.tintRect(GetBackgroundColour(), 0, 0, w, h, 0.75f);
  // Comes before drawValueBox(), which switches the face to a larger bold font.
  drawFittedText(faceText());
  drawValueBox();
  if (!m_items.empty()) {
    if (m_pIcon)
      face.drawBitmap(m_pIcon.get(), w - m_pIcon->m_iWidth / 2 - 24, h / 2 - m_pIcon->m_iHeight / 2, 1.0f);
    // The arrows show where a step is possible: of three items the first has only "next", the
    // second both and the third only "previous". Without a selection neither is drawn.
    if (m_pIconPrevious && m_iSelected >= 1)
      face.drawBitmap(m_pIconPrevious.get(), w - m_pIconPrevious->m_iWidth / 2 - 8,
                      h / 4 - m_pIconPrevious->m_iHeight / 2, 1.0f);
    if (m_pIconNext && m_iSelected >= 0 && m_iSelected < count() - 1)
      face.drawBitmap(m_pIconNext.get(), w - m_pIconNext->m_iWidth / 2 - 8, 3 * h / 4 - m_pIconNext->m_iHeight / 2,
                      1.0f);
  }
  // Laid over text and icons, but under the bevels.
  if (m_pOverlay) face.drawBitmap(m_pOverlay.get(), 0, 0, 1.0f);
  // Four areas from left to right: the text, a 16-pixel strip that opens the list, and a last
  // strip split into previous above and next below. At width 200 they begin at 0, 168 and 184. A
  // pressed part gets the opposite sign, which turns its relief around.
  face.shadeBevel(wxRect(0, 0, w - 32, h + 1), -96);
  face.shadeBevel(wxRect(w - 32, 0, 16, h + 1), m_bAllItemsPressed ? 96 : -96);
  face.shadeBevel(wxRect(w - 16, 0, 16, h / 2 + 1), m_bPreviousPressed ? 96 : -96);
  face.shadeBevel(wxRect(w - 16, h / 2, 16, h / 2 + 1), m_bNextPressed ? 96 : -96);
  // A disabled face fades into the background it was drawn on.
  if (snapshot) face.drawBitmap(snapshot.get(), 0, 0, 1.0f - m_fOpacity);
  return true;
}
