/*
 * Builds the main GUI window: a column of panels with a scroll bar beside it, laid out from skin
 * files. The constructor registers the XRC handlers, then loads a layout file and the two filler
 * images, and only binds events; the window itself does not exist until OnCreatePanel calls
 * Create. OnCreatePanel then adds the scroll bar and refreshes the module configuration. From
 * there, scroll events lead to OnScroll, which turns the bar's position into a column offset for
 * scrollTo.
 */
#include "gui/framework/main/VashGUI.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "gui/framework/header/chainHeaderPanel.h"
#include "gui/framework/main/qelColumnLayout.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/main/qelSkinReport.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "gui/framework/panel/wxPanelXmlHandler2.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>
#include <wx/scrolbar.h>
#include <wx/xrc/xh_all.h>

namespace {

wxString skinPath(const char* name) { return qelSkinFile(std::string("/skins/") + name); }

}  // namespace

// The resource object is one per process and takes ownership of the handlers, so the static flag
// lets a second GUI in the same process skip the registration instead of adding each handler
// twice.
void VashGUI::addXmlHandlers() {
  static bool added = false;
  if (added) return;
  added = true;
  QEL_LOG(QEL_LOG_VERBOSE, "Adding xml handlers...");
  wxXmlResource* r = wxXmlResource::Get();
  r->AddHandler(new wxBitmapXmlHandler);
  r->AddHandler(new wxMenuXmlHandler);
  r->AddHandler(new wxMenuBarXmlHandler);
  r->AddHandler(new wxDialogXmlHandler);
  r->AddHandler(new wxSizerXmlHandler);
  r->AddHandler(new wxStdDialogButtonSizerXmlHandler);
  r->AddHandler(new wxButtonXmlHandler);
  r->AddHandler(new wxStaticTextXmlHandler);
  r->AddHandler(new wxStaticBoxXmlHandler);
  r->AddHandler(new wxStaticBitmapXmlHandler);
  r->AddHandler(new wxListCtrlXmlHandler);
  r->AddHandler(new wxCheckListBoxXmlHandler);
  r->AddHandler(new wxChoiceXmlHandler);
  r->AddHandler(new wxSliderXmlHandler);
  r->AddHandler(new wxGaugeXmlHandler);
  r->AddHandler(new wxCheckBoxXmlHandler);
  r->AddHandler(new wxScrollBarXmlHandler);
  r->AddHandler(new wxRadioBoxXmlHandler);
  r->AddHandler(new wxRadioButtonXmlHandler);
  r->AddHandler(new wxComboBoxXmlHandler);
  r->AddHandler(new wxTextCtrlXmlHandler);
  r->AddHandler(new wxListBoxXmlHandler);
  r->AddHandler(new wxUnknownWidgetXmlHandler);
  r->AddHandler(new wxGenericDirCtrlXmlHandler);
  r->AddHandler(new wxFrameXmlHandler);
  // wxImage keeps its own process-wide handler list, which other code may have filled already,
  // hence the lookup before each add.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  QEL_LOG(QEL_LOG_VERBOSE, "Loading custom XML handlers...");
  qelAddControlXmlHandlers();
  // Ahead of any other "wxPanel" handler: layouts load into existing panel objects.
  r->InsertHandler(new wxPanelXmlHandler2);
}

// At most one of the two files ends up loaded: the second is tried only when the first is absent
// or fails to load. False means that neither gave a layout.
bool VashGUI::loadSkinLayouts() {
  QEL_LOG(QEL_LOG_VERBOSE, "Finished adding xml handlers. Loading xrc file...");
  wxXmlResource* r = wxXmlResource::Get();
  const wxString first = skinPath("TessaronUlmar.xrc");
  const wxString second = skinPath("skin.xrc");
  // A rebuilt GUI loads the file again: the old copy goes first, so no resource is doubled.
  r->Unload(first);
  r->Unload(second);
  bool ok = wxFileExists(first) && r->Load(first);
  if (!ok) {
    // Clears whatever the failed load may have left registered, so that the fallback's resources
    // do not mix with it.
    r->Unload(first);
    ok = wxFileExists(second) && r->Load(second);
  }
  QEL_LOG(QEL_LOG_VERBOSE, "XRC file(s) load = %s", ok ? "Ok" : "Failed!");
  return ok;
}

VashGUI::VashGUI(II_miscNativeAccess* engine, wxWindow* parent) : qelGenericGUI(engine, parent) {
  QEL_SCOPE("VashGUI::VashGUI");
  addXmlHandlers();
  // A failed load is reported but does not stop construction: the images are still loaded and the
  // events still bound.
  if (loadSkinLayouts())
    qelSkinReport::layoutsLoaded();
  else
    qelSkinReport::layoutsMissing(skinPath("skin.xrc").ToStdString(wxConvUTF8));
  QEL_LOG(QEL_LOG_VERBOSE, "Loading 'empty bitmaps'...");
  m_pEmptyAbove = new qelBitmap(skinPath("empty_above.jpg"), wxBITMAP_TYPE_ANY);
  m_pEmptyBelow = new qelBitmap(skinPath("empty_below.jpg"), wxBITMAP_TYPE_ANY);
  QEL_LOG(QEL_LOG_VERBOSE, "Loading 'empty bitmaps' done.");
  Bind(wxEVT_SIZE, &VashGUI::OnSize, this);
  Bind(wxEVT_MOVE, &VashGUI::OnMove, this);
  // Scroll events are command events, so those of the child scroll bar propagate up to this panel.
  // One drag can deliver several of these types, so OnScroll may run again for an unchanged
  // position.
  for (const wxEventTypeTag<wxScrollEvent>& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
    Bind(type, &VashGUI::OnScroll, this);
}

VashGUI::~VashGUI() {
  QEL_SCOPE("VashGUI::~VashGUI");
  // The panels go before the filler images they paint.
  tearDown();
  delete m_pEmptyAbove;
  delete m_pEmptyBelow;
  m_pEmptyAbove = nullptr;
  m_pEmptyBelow = nullptr;
}

bool VashGUI::OnCreatePanel() {
  QEL_SCOPE("VashGUI::OnCreatePanel");
  const qelGuiSize size = m_pIIPlugin->getGUISize();
  Create(m_pParent, wxID_ANY, wxPoint(0, 0), wxSize(size.width, size.height), wxTAB_TRAVERSAL | wxNO_BORDER,
         "panel");
  Show();
  m_pScrollBar = new wxScrollBar(this, wxID_ANY, wxPoint(qelColumnLayout::kColumnWidth, 0),
                                 wxSize(-1, rows() * qelColumnLayout::kRowPixels), wxSB_VERTICAL, wxDefaultValidator,
                                 "scrollBar");
  // Position 0, thumb 16, range 50, page 15: the thumb position runs from 0 to 50 - 16 = 34, and a
  // page click moves it by 15.
  m_pScrollBar->SetScrollbar(0, 16, 50, 15, true);
  SetBackgroundColour(wxColour(0, 0, 0));
  refreshModuleConfiguration(true);
  return true;
}

void VashGUI::OnRefreshGUI() {
  QEL_SCOPE("VashGUI::OnRefreshGUI");
  Refresh(true);
}

bool VashGUI::OnDropFile(const wxString& path) {
  QEL_LOG(QEL_LOG_STATUS, "File is being droped into us: %s", path.utf8_str().data());
  return true;
}

qelModulePanel* VashGUI::createChainHeaderPanel(const wxPoint& position) {
  return new chainHeaderPanel(this, nullptr, m_pIIPlugin, position);
}

void VashGUI::OnSize(wxSizeEvent& event) {
  QEL_LOG(QEL_LOG_STATUS, "VashGUI (re)sized: %d x % d", event.GetSize().x, event.GetSize().y);
  // Skipping lets the remaining handlers, wxWidgets' own included, see the event as well.
  event.Skip();
}

void VashGUI::OnMove(wxMoveEvent& event) {
  QEL_LOG(QEL_LOG_STATUS, "VashGUI moved: %d , % d. Size is %d x %d", event.GetPosition().x, event.GetPosition().y,
          GetSize().x, GetSize().y);
  event.Skip();
}

// The event's own data is ignored and the bar is read instead, so all the bound types share one
// path. The sign flips because the column moves up as the thumb moves down: thumb position 10
// gives scrollTo(-10).
void VashGUI::OnScroll(wxScrollEvent&) { scrollTo(-m_pScrollBar->GetThumbPosition(), true, true); }
