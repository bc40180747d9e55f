/*
 * Shows a module's parts as icons on a circuit board picture and opens an editor for the one
 * clicked. The page list is filled while the controls are built, but the board is loaded, the
 * pages laid out and their icons drawn when getPicture is first called. That picture is kept; each
 * paint works on a copy that takes the hover frame, and the caption is drawn on the window over
 * it. Hovering changes hoveredPage, while an edit that changes an icon drops the picture so the
 * next paint rebuilds it.
 */
#include "gui/framework/tweak/tweakModuleDialog.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/qelDottedFrame.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/tweak/II_miscTweakEditorFactory.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/skin/qelBitmap.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/sizer.h>

namespace {
const wxColour kFrameColour(127, 100, 90);
constexpr int kCaptionFont = 12;
constexpr int kCaptionGap = 11;   // between the icon's lower edge and the caption box
constexpr int kCaptionPad = 5;    // around the caption text
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(tweakModuleDialog, wxDialog);

wxBEGIN_EVENT_TABLE(tweakModuleDialog, wxDialog)
  EVT_CLOSE(tweakModuleDialog::OnCloseWindow)
  EVT_PAINT(tweakModuleDialog::OnPaint)
  EVT_ERASE_BACKGROUND(tweakModuleDialog::OnEraseBackground)
  EVT_LEFT_DOWN(tweakModuleDialog::OnLeftDown)
  EVT_MOTION(tweakModuleDialog::OnMotion)
  EVT_LEAVE_WINDOW(tweakModuleDialog::OnLeaveWindow)
  EVT_BUTTON(tweakModuleDialog::kDoneId, tweakModuleDialog::OnButtonDone)
wxEND_EVENT_TABLE()

tweakModuleDialog::tweakModuleDialog() = default;

// The module is stored before set runs, because set builds the controls and with them asks the
// module for its pages.
tweakModuleDialog::tweakModuleDialog(wxWindow* parent, II_miscCoreAccess* module, wxWindowID id,
                                     const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
    : m_pModule(module) {
  set(parent, id, caption, pos, size, style);
}

tweakModuleDialog::~tweakModuleDialog() {
  // The page list deletes the icons; the autoModalWindow part leaves the stack.
  picture.reset();
}

bool tweakModuleDialog::set(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
  // Cleared before createFitted, whose callback assigns pictureSizer; clearing it afterwards would
  // lose the sizer that pictureOrigin needs.
  pictureSizer = nullptr;
  picture.reset();
  hoveredPage = -1;
  autoModalWindow::set(this, parent);
  qelTweakEditorFrame::createFitted(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void tweakModuleDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  pictureSizer = new wxBoxSizer(wxHORIZONTAL);
  top->Add(pictureSizer, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  // An empty spacer, not a child window: it reserves the area that OnPaint draws on, so mouse
  // events there reach the dialog itself.
  pictureSizer->Add(qelTweakPageList::kPictureWidth, qelTweakPageList::kPictureHeight, 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, qelTweakPageList::kPictureBorder);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* done = new wxButton(this, kDoneId, wxGetTranslation("Done"), wxDefaultPosition, wxDefaultSize, 0);
  done->SetDefault();
  buttons->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Automatic pages have their icons now but no position until getPicture lays them out.
  pages.addDialogPages(m_pModule);
}

// The sizer is centred, so it moves right when the window is wider than the picture. Painting and
// hit testing both start from here and so stay aligned.
wxPoint tweakModuleDialog::pictureOrigin() const {
  const wxPoint at = pictureSizer != nullptr ? pictureSizer->GetPosition() : wxPoint(0, 0);
  return wxPoint(at.x + qelTweakPageList::kPictureBorder, at.y + qelTweakPageList::kPictureBorder);
}

const qelBitmap& tweakModuleDialog::getPicture() {
  if (!picture) {
    const wxString path = qelSkinFile("/skins/circuitboard.jpg");
    if (wxFileExists(path)) picture = std::make_unique<qelBitmap>(path, wxBITMAP_TYPE_ANY);
    if (!picture || picture->m_iWidth <= 0 || picture->m_iHeight <= 0) {
      // Without the board the pages still need a place to sit on.
      QEL_LOG(QEL_LOG_WARNING, "Tweak picture %s is missing", static_cast<const char*>(path.utf8_str()));
      picture = std::make_unique<qelBitmap>(qelTweakPageList::kPictureWidth, qelTweakPageList::kPictureHeight);
    }
    // Layout uses the loaded picture's real size and must precede the drawing below, which needs
    // final centres. When the picture is rebuilt, the pages keep the places they already have.
    pages.layoutPages(picture->m_iWidth, picture->m_iHeight);
    for (const tweakPageEntry& p : pages.pages) {
      if (p.icon == nullptr) continue;
      picture->drawBitmap(p.icon, p.x - p.icon->m_iWidth / 2, p.y - p.icon->m_iHeight / 2, 1.0f);
    }
  }
  return *picture;
}

std::unique_ptr<qelBitmap> tweakModuleDialog::composeView() {
  // Drawing on a copy keeps the hover frame out of the stored picture, where it would remain after
  // the pointer moved on.
  auto view = std::make_unique<qelBitmap>(getPicture());
  if (hoveredPage >= 0 && static_cast<size_t>(hoveredPage) < pages.pages.size() &&
      pages.pages[static_cast<size_t>(hoveredPage)].kind != TWEAK_PAGE_BITMAP) {
    wxRect r = pages.iconRect(hoveredPage);
    // iconRect includes the border, but the view starts at 0: an icon 40 wide centred at 320 has
    // its rectangle at 305 and its frame at 300.
    r.Offset(-qelTweakPageList::kPictureBorder, -qelTweakPageList::kPictureBorder);
    qelDrawDottedFrame(*view, r, kFrameColour);
  }
  return view;
}

bool tweakModuleDialog::hoverAt(const wxPoint& client) {
  // hitTest already counts the border, so only the sizer's own offset is removed. With the sizer
  // at x 20, a client x of 330 is tested as 310.
  const wxPoint shift = pictureOrigin() - wxPoint(qelTweakPageList::kPictureBorder, qelTweakPageList::kPictureBorder);
  const int32_t i = pages.hitTest(client.x - shift.x, client.y - shift.y);
  // Reporting only a change spares a repaint for each mouse move within the same icon.
  if (i == hoveredPage) return false;
  hoveredPage = i;
  return true;
}

void tweakModuleDialog::clickAt(const wxPoint& client) {
  // A click may arrive without a move before it, so the page under the pointer is worked out
  // afresh.
  if (hoverAt(client)) Refresh(false);
  if (hoveredPage < 0) return;
  // A factory set on this dialog takes precedence over the program's shared one.
  II_miscTweakEditorFactory* factory = m_pFactory != nullptr ? m_pFactory : qelGetTweakEditorFactory();
  if (factory == nullptr) {
    QEL_LOG(QEL_LOG_STATUS, "No Tweak editors in this build");
    return;
  }
  // The list is complete and never grows while the dialog is open: the index stays valid.
  const int32_t index = hoveredPage;
  // The copy shares its icon pointer with the list, and reloadIcon frees that icon; after a
  // reload, use the list's entry for the icon. The callback captures the index because hoveredPage
  // can change while the editor is open.
  const tweakPageEntry page = pages.pages[static_cast<size_t>(index)];
  factory->openPage(this, m_pModule, page, [this, index]() {
    if (!pages.reloadIcon(index)) return;
    // The next paint composes the picture again with the new icon at the same place.
    picture.reset();
    Refresh(false);
  });
}

void tweakModuleDialog::endDialog() {
  // EndModal is valid only for a dialog shown modally. Otherwise the window is hidden, not
  // destroyed, and its owner still has to delete it.
  if (IsModal())
    EndModal(0);
  else
    Hide();
}

void tweakModuleDialog::OnCloseWindow(wxCloseEvent&) { endDialog(); }

void tweakModuleDialog::OnEraseBackground(wxEraseEvent& event) { event.Skip(); }

void tweakModuleDialog::OnPaint(wxPaintEvent&) {
  // wxWidgets requires a paint DC in each paint handler, even when little is drawn.
  wxPaintDC dc(this);
  const wxPoint origin = pictureOrigin();
  dc.DrawBitmap(composeView()->toWxBitmap(), origin.x, origin.y, false);
  if (hoveredPage < 0) return;
  const wxString text = pages.caption(hoveredPage);
  if (text.empty()) return;
  // The index needs no check here: caption returns empty text for one out of range, and that has
  // already returned.
  const tweakPageEntry& p = pages.pages[static_cast<size_t>(hoveredPage)];
  // Chosen before measuring, since the text extent depends on the font; without a font the DC's
  // own is used.
  if (wxFont* font = fonts.getFont(kCaptionFont, false)) dc.SetFont(*font);
  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  wxCoord tw = 0, th = 0;
  dc.GetTextExtent(text, &tw, &th);
  const int x = p.x + origin.x - qelTweakPageList::kPictureBorder;
  const int y = p.y + origin.y - qelTweakPageList::kPictureBorder;
  const int below = y + p.iconHeight() / 2 + kCaptionGap;
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(wxPen(*wxBLACK, 1));
  // For text 80 by 14 at x 325, the box starts at 285 and measures 90 by 24, with the text at 290.
  // With y 142 and an icon 48 high, its top is 142 + 24 + 11 = 177.
  dc.DrawRectangle(x - tw / 2, below, tw + 2 * kCaptionPad, th + 2 * kCaptionPad);
  dc.DrawText(text, x - tw / 2 + kCaptionPad, below + kCaptionPad);
}

void tweakModuleDialog::OnLeftDown(wxMouseEvent& event) { clickAt(event.GetPosition()); }

void tweakModuleDialog::OnMotion(wxMouseEvent& event) {
  if (hoverAt(event.GetPosition())) Refresh(false);
}

void tweakModuleDialog::OnLeaveWindow(wxMouseEvent&) {
  // No further moves arrive once the pointer is outside, so without this the last frame and
  // caption would stay on screen.
  hoveredPage = -1;
  Refresh(false);
}

void tweakModuleDialog::OnButtonDone(wxCommandEvent&) { endDialog(); }
