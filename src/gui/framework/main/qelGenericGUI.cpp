/*
 * Stacks the chain header, the module panels and the fillers into one scrolled column, and turns
 * queued menu events into chain edits on the engine. A rebuild goes through header, modules and
 * fillers in that order, with m_iTotalHeight as the running height that places a panel and then
 * grows by it. Scrolling relies on that height and the same panel order, so both must stay in step
 * with the rebuild. Edits and deferred rebuilds pass through the event queue and run after the
 * code that asked for them has returned. Refresh requests take another way: panels register here
 * and the timer drains them.
 */
#include "gui/framework/main/qelGenericGUI.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscModulePanel.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/framework/main/qelColumnLayout.h"
#include "gui/framework/main/qelFileDropTarget.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

qelGenericGUI::qelGenericGUI(II_miscNativeAccess* engine, wxWindow* parent)
    : m_pIIPlugin(engine), m_pParent(parent), m_refreshTimer(this, kRefreshTimerId) {
  QEL_SCOPE("qelGenericGUI::qelGenericGUI");
  setModalStackEngine(engine);
  // Only the file's presence is tested; the strip is not loaded here.
  m_bPerspectiveButtons = wxFileExists(qelSkinFile("/skins/filmstrip_100.png"));
  // These ids pair with the names given to the posting methods, which resolve them through XRCID
  // as well. A name spelt differently on one side would leave the request without a handler.
  Bind(wxEVT_MENU, &qelGenericGUI::OnDeleteModuleByModuleCore, this, XRCID("IDS_DELETE_MODULE_BY_MODULECORE"));
  Bind(wxEVT_MENU, &qelGenericGUI::OnReplaceModuleByModuleCoreWithId, this,
       XRCID("IDS_REPLACE_MODULE_BY_MODULECORE_WITH_ID"));
  Bind(wxEVT_MENU, &qelGenericGUI::OnInsertModuleAfterByModuleCoreWithId, this,
       XRCID("IDS_INSERT_MODULE_AFTER_BY_MODULECORE_WITH_ID"));
  Bind(wxEVT_MENU, &qelGenericGUI::OnInsertModuleBeforeByModuleCoreWithId, this,
       XRCID("IDS_INSERT_MODULE_BEFORE_BY_MODULECORE_WITH_ID"));
  Bind(wxEVT_MENU, &qelGenericGUI::OnAsyncRefreshModules, this, XRCID("IDS_ASYNC_REFRESH_MODULES"));
  Bind(wxEVT_MENU, &qelGenericGUI::OnLoadDefaultCabinet, this, XRCID("IDS_LOAD_DEFAULT_CABINET"));
  // The handler is empty and does not skip the event, so the default background erase does not run
  // before the panels paint.
  Bind(wxEVT_ERASE_BACKGROUND, &qelGenericGUI::OnEraseBackground, this);
  Bind(wxEVT_MOUSEWHEEL, &qelGenericGUI::OnMouseWheel, this);
  Bind(wxEVT_TIMER, &qelGenericGUI::OnRefreshTimer, this, kRefreshTimerId);
}

qelGenericGUI::~qelGenericGUI() {
  QEL_SCOPE("qelGenericGUI::~qelGenericGUI");
  tearDown();
}

void qelGenericGUI::tearDown() {
  if (m_bTornDown) return;
  // Set before the work starts, so a call that arrives during the teardown returns at once too.
  m_bTornDown = true;
  m_refreshTimer.Stop();
  // The engine forgets this GUI and every module panel under its lock before any
  // panel is destroyed, so no thread can reach a panel that is going.
  if (m_pIIPlugin != nullptr) m_pIIPlugin->detachGUI();
  // The filler images belong to the product's GUI, so the panels let go of them first. The panels
  // themselves go with DestroyChildren below; emptied slots keep columnPanels and fillerPanel from
  // handing out destroyed windows.
  for (qelModulePanel*& slot : m_pEmptyPanels) {
    if (slot != nullptr) slot->setFillerImage(nullptr);
    slot = nullptr;
  }
  m_pChainHeader = nullptr;
  m_pScrollBar = nullptr;
  // The panels unregister from this object while they go, so they go while it is whole.
  DestroyChildren();
}

bool qelGenericGUI::setUpGUI() {
  const bool ok = OnCreatePanel();
  // A drop target needs the native window, which OnCreatePanel has to create first. The window
  // takes ownership of the target.
  if (GetHandle() != nullptr) SetDropTarget(new qelFileDropTarget(this));
  m_refreshTimer.Start(kRefreshTimerMs);
  return ok;
}

// Without an engine there are zero rows, and wantsFiller then refuses every slot, even the first.
int32_t qelGenericGUI::rows() const { return m_pIIPlugin != nullptr ? m_pIIPlugin->getModuleHeight() : 0; }

qelModulePanel* qelGenericGUI::fillerPanel(int32_t slot) const {
  if (slot < 0 || slot >= kFillerSlots) return nullptr;
  return m_pEmptyPanels[static_cast<size_t>(slot)];
}

bool qelGenericGUI::isFillerImage(const qelBitmap* image) const {
  // The null test matters because the filler images may be unset themselves: a panel without an
  // image would otherwise count as a filler.
  return image != nullptr && (image == m_pEmptyAbove || image == m_pEmptyBelow);
}

std::vector<qelModulePanel*> qelGenericGUI::modulePanels() const {
  std::vector<qelModulePanel*> panels;
  if (m_pIIPlugin == nullptr) return panels;
  const int32_t count = m_pIIPlugin->getModuleCount();
  for (int32_t i = 0; i < count; ++i) {
    // A module whose GUI is not a qelModulePanel is left out, just as the rebuild skips it, so
    // both see the same panels. The cast is needed because getModuleGUI takes a non-const GUI.
    auto* panel = dynamic_cast<qelModulePanel*>(m_pIIPlugin->getModuleGUI(i, const_cast<qelGenericGUI*>(this)));
    if (panel != nullptr) panels.push_back(panel);
  }
  return panels;
}

// The order must match the one in which refreshModuleConfiguration stacks the panels, because
// scrollTo finds each y by adding up heights along this list.
std::vector<qelModulePanel*> qelGenericGUI::columnPanels() const {
  std::vector<qelModulePanel*> panels;
  if (m_pChainHeader != nullptr) panels.push_back(m_pChainHeader);
  for (qelModulePanel* p : modulePanels()) panels.push_back(p);
  for (qelModulePanel* p : m_pEmptyPanels) {
    if (p != nullptr) panels.push_back(p);
  }
  return panels;
}

void qelGenericGUI::refreshModuleConfiguration(bool synchronous) {
  if (!synchronous) {
    QEL_LOG(QEL_LOG_STATUS, "refreshModuleConfiguration called asyncronously, posting event");
    freezeOnce();
    wxCommandEvent request(wxEVT_MENU, XRCID("IDS_ASYNC_REFRESH_MODULES"));
    request.SetEventObject(this);
    // The queue keeps its own copy of the event, so the local one may go out of scope.
    GetEventHandler()->AddPendingEvent(request);
    return;
  }
  QEL_LOG(QEL_LOG_STATUS, "refreshModuleConfiguration called syncronously, proceeding");
  QEL_SCOPE("qelGenericGUI::refreshModuleConfiguration");
  wxBusyCursor busy;
  m_iTotalHeight = 0;
  // The header is created by the first rebuild and reused by later ones. When the product supplies
  // none, the modules start at the top of the column.
  if (m_pChainHeader == nullptr) m_pChainHeader = createChainHeaderPanel(wxPoint(0, m_iScrollOffset));
  if (m_pChainHeader != nullptr) {
    QEL_LOG(QEL_LOG_VERBOSE, "Setting up chainheader panel");
    // Set up before the height is read, so a size changed by the setup is counted. At offset -128
    // a 100-pixel header stands at -128 and the first module at -28.
    m_pChainHeader->setUpPanel();
    m_pChainHeader->moveToY(m_iScrollOffset + m_iTotalHeight);
    m_iTotalHeight += m_pChainHeader->GetSize().y;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Apparently there are %d modules. Setting up panels", m_pIIPlugin->getModuleCount());
  for (int32_t i = 0; i < m_pIIPlugin->getModuleCount(); ++i) {
    QEL_LOG(QEL_LOG_VERBOSE, "Setting up panel %d", i);
    auto* panel = dynamic_cast<qelModulePanel*>(m_pIIPlugin->getModuleGUI(i, this));
    if (panel == nullptr) continue;
    panel->setUpPanel();
    panel->moveToY(m_iScrollOffset + m_iTotalHeight);
    m_iTotalHeight += panel->GetSize().y;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Setting up empty panels");
  // Must come after the modules, since the number of fillers depends on the height reached so far.
  setUpFillers();
  Show();
  const int32_t offset = qelColumnLayout::offsetAfterRebuild(m_iScrollOffset, rows(), m_iTotalHeight);
  // The panels were placed with the old offset, so a reset to the top has to move them all again
  // through scrollTo.
  if (offset != m_iScrollOffset) {
    scrollTo(offset, true, true);
  } else {
    Refresh(false);
    Update();
    // The offset is unchanged, so no panel moves here; the call brings the scroll bar in line with
    // the new total height and repaints.
    scrollTo(m_iScrollOffset, true, true);
  }
}

// With 10 rows, 500 pixels of header and modules and 64-pixel fillers, slot 0 brings the column to
// 564, slot 1 to 628 and slot 2 to 692. That passes 640, so slot 3 and those above stay empty.
void qelGenericGUI::setUpFillers() {
  const int32_t r = rows();
  for (int32_t i = 0; i < kFillerSlots; ++i) {
    qelModulePanel*& slot = m_pEmptyPanels[static_cast<size_t>(i)];
    if (!qelColumnLayout::wantsFiller(i, r, m_iTotalHeight)) {
      // Destroy deletes a child window at once, so the slot is cleared with it and a later rebuild
      // can create the filler anew. The loop then continues rather than ends, to release the
      // higher slots as well.
      if (slot != nullptr) {
        slot->setFillerImage(nullptr);
        slot->Destroy();
        slot = nullptr;
      }
      continue;
    }
    const bool created = slot == nullptr;
    if (created) slot = new qelModulePanel(this, nullptr, m_pIIPlugin, wxPoint(0, m_iScrollOffset + m_iTotalHeight));
    slot->setUpPanel();
    slot->setFillerImage(i == 0 ? m_pEmptyAbove : m_pEmptyBelow);
    // Only a newly created first filler gets the button; a reused one still has it, and a rebuild
    // would otherwise stack up another.
    if (created && i == 0) createInsertButton(slot);
    slot->moveToY(m_iScrollOffset + m_iTotalHeight);
    m_iTotalHeight += slot->GetSize().y;
  }
}

void qelGenericGUI::createInsertButton(qelModulePanel* firstFiller) {
  // Starts at x = 800, outside the 750-pixel column, until its final place is known.
  auto* button = new qelPushButton(firstFiller, XRCID("IDS_INSERT_MODULE_LAST"), wxPoint(800, 0), wxDefaultSize, 0,
                                   wxDefaultValidator, "control");
  button->setSkinPath("skins");
  button->loadSkin();
  button->setType(192);
  const wxSize size = button->GetBestSize();
  const int imageWidth = m_pEmptyAbove != nullptr ? m_pEmptyAbove->m_iWidth : qelColumnLayout::kColumnWidth;
  const int imageHeight = m_pEmptyAbove != nullptr ? m_pEmptyAbove->m_iHeight : qelColumnLayout::kFillerHeight;
  // Centres the button on the image: 100 by 20 pixels on 750 by 64 gives x = 375 - 50 = 325 and y
  // = 32 - 10 = 22.
  button->SetSize(imageWidth / 2 - size.x / 2, imageHeight / 2 - size.y / 2, size.x, size.y);
  button->setTipFormat("Click to insert an additional module here.", false);
  // Takes the address of the member, not the image pointer, so the target lasts as long as this
  // GUI. tearDown destroys the children while that still holds.
  button->setBackgroundSource(&m_pEmptyAbove);
  button->m_bSticky = false;
  button->m_bHoveringSquare = true;
}

// The offset is taken as given, without clamping: callers bring it into range first, as
// OnMouseWheel does through wheelTarget. m_iTotalHeight must be current, because the scroll bar's
// range comes from it.
void qelGenericGUI::scrollTo(int32_t offset, bool updateScrollBar, bool movePanels) {
  const int32_t old = m_iScrollOffset;
  m_iScrollOffset = offset;
  if (updateScrollBar && m_pScrollBar != nullptr) {
    const qelScrollBarState s = qelColumnLayout::scrollBar(rows(), m_iTotalHeight, m_iScrollOffset);
    m_pScrollBar->SetScrollbar(s.position, s.thumb, s.range, s.page, true);
    m_pScrollBar->Enable(s.enabled);
  }
  if (movePanels && offset != old) {
    std::vector<qelModulePanel*> panels = columnPanels();
    std::vector<int32_t> ys;
    // All targets are worked out before any panel moves. At offset -64, a header of 100 and a
    // module of 200 pixels give -64, 36 and 236.
    int32_t y = m_iScrollOffset;
    for (qelModulePanel* p : panels) {
      ys.push_back(y);
      y += p->GetSize().y;
    }
    // In the direction of travel, so a panel never lands on one that has not moved yet.
    if (offset < old) {
      for (size_t k = 0; k < panels.size(); ++k) panels[k]->moveToY(ys[k]);
    } else {
      // The index is tested before it is decremented, so the body runs from the last panel down to
      // 0 with an unsigned counter.
      for (size_t k = panels.size(); k-- > 0;) panels[k]->moveToY(ys[k]);
    }
  }
  Refresh(true);
  Update();
}

void qelGenericGUI::OnMouseWheel(wxMouseEvent& event) {
  QEL_LOG(QEL_LOG_STATUS, "Scroll wheel event in qelGenericGUI");
  // Only the sign of the rotation counts: one event moves the column by at most one 64-pixel step.
  scrollTo(qelColumnLayout::wheelTarget(m_iScrollOffset, event.GetWheelRotation(), rows(), m_iTotalHeight), true,
           true);
}

// wxWidgets counts nested freezes. Several rebuild requests may arrive before the first one runs,
// and the flag keeps them to one Freeze, which a single Thaw can undo.
void qelGenericGUI::freezeOnce() {
  if (m_bFrozen) return;
  Freeze();
  m_bFrozen = true;
}

void qelGenericGUI::thawIfFrozen() {
  if (!m_bFrozen) return;
  Thaw();
  m_bFrozen = false;
}

void qelGenericGUI::postModuleRequest(const char* xrcName, II_miscCoreAccess* module, int32_t coreIndex) {
  wxCommandEvent request(wxEVT_MENU, XRCID(xrcName));
  request.SetEventObject(this);
  // Travels as a bare pointer that the event does not own, and the module may be gone on arrival.
  // Handlers must therefore go through moduleStillInChain before using it.
  request.SetClientData(module);
  // Replace and insert read this back as the index of the module to create; delete ignores it.
  request.SetExtraLong(coreIndex);
  GetEventHandler()->AddPendingEvent(request);
}

void qelGenericGUI::postDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) {
  wxCommandEvent request(wxEVT_MENU, XRCID("IDS_LOAD_DEFAULT_CABINET"));
  request.SetEventObject(this);
  request.SetClientData(module);
  // Encoded as UTF-8 here and decoded the same way in OnLoadDefaultCabinet, so paths with
  // non-ASCII characters survive the trip.
  request.SetString(wxString::FromUTF8(impulse));
  GetEventHandler()->AddPendingEvent(request);
}

II_miscCoreAccess* qelGenericGUI::moduleStillInChain(const wxCommandEvent& event, const char* what) {
  auto* module = static_cast<II_miscCoreAccess*>(event.GetClientData());
  if (module == nullptr || m_pIIPlugin == nullptr) return nullptr;
  // The request waited in the queue: the module may have left the chain meanwhile.
  if (m_pIIPlugin->getModuleIndex(module) < 0) {
    QEL_LOG(QEL_LOG_WARNING, "%s: the module is no longer in the chain", what);
    return nullptr;
  }
  return module;
}

void qelGenericGUI::OnDeleteModuleByModuleCore(wxCommandEvent& event) {
  QEL_SCOPE("qelGenericGUI::OnDeleteModuleByModuleCore");
  if (II_miscCoreAccess* m = moduleStillInChain(event, "Delete module")) m_pIIPlugin->deleteModule(m);
}

void qelGenericGUI::OnReplaceModuleByModuleCoreWithId(wxCommandEvent& event) {
  QEL_SCOPE("qelGenericGUI::OnReplaceModuleByModuleCoreWithId");
  if (II_miscCoreAccess* m = moduleStillInChain(event, "Replace module"))
    m_pIIPlugin->replaceModule(m, static_cast<int32_t>(event.GetExtraLong()));
}

void qelGenericGUI::OnInsertModuleAfterByModuleCoreWithId(wxCommandEvent& event) {
  QEL_SCOPE("qelGenericGUI::OnInsertModuleAfterByModuleCoreWithId");
  if (II_miscCoreAccess* m = moduleStillInChain(event, "Insert module after"))
    m_pIIPlugin->insertModuleAfter(m, static_cast<int32_t>(event.GetExtraLong()));
}

void qelGenericGUI::OnInsertModuleBeforeByModuleCoreWithId(wxCommandEvent& event) {
  QEL_SCOPE("qelGenericGUI::OnInsertModuleBeforeByModuleCoreWithId");
  if (II_miscCoreAccess* m = moduleStillInChain(event, "Insert module before"))
    m_pIIPlugin->insertModuleBefore(m, static_cast<int32_t>(event.GetExtraLong()));
}

void qelGenericGUI::OnAsyncRefreshModules(wxCommandEvent&) {
  // Rebuilt while still frozen, so the panels' intermediate places are not painted. The flag is
  // read before thawIfFrozen, which clears it.
  refreshModuleConfiguration(true);
  const bool wasFrozen = m_bFrozen;
  thawIfFrozen();
  // While frozen nothing was drawn (on GTK 3 the freeze holds the whole top-level
  // window): the column is painted anew at its new places now.
  if (wasFrozen) {
    Refresh(true);
    Update();
  }
}

void qelGenericGUI::OnLoadDefaultCabinet(wxCommandEvent& event) {
  II_miscCoreAccess* module = moduleStillInChain(event, "Default cabinet");
  if (module == nullptr) return;
  const std::string impulse = event.GetString().ToStdString(wxConvUTF8);
  // Checked when the request runs, not when it is posted, so a convolver or speaker added in
  // between also stops the insertion.
  if (m_pIIPlugin->findModule("convolver") != nullptr || m_pIIPlugin->findModule("speaker_01") != nullptr) return;
  const int32_t index = m_pIIPlugin->findCoreIndex("convolver");
  if (index == -1) {
    QEL_LOG(QEL_LOG_BUG, "Don't we have RIR in stock?");
    return;
  }
  m_pIIPlugin->insertModuleAfter(module, index);
  // The chain held no convolver before the insertion, so one found now is the new module. Finding
  // none means the insertion failed.
  if (II_miscCoreAccess* cabinet = m_pIIPlugin->findModule("convolver")) {
    QEL_LOG(QEL_LOG_STATUS, "We have a new RIR module");
    cabinet->loadDefaultCabinet(impulse);
  } else {
    QEL_LOG(QEL_LOG_BUG, "Could not create RIR module to load default cab into.");
  }
}

void qelGenericGUI::registerPanel(qelModulePanel* panel) {
  // A second registration is ignored, so a drain visits a panel once.
  if (std::find(m_panels.begin(), m_panels.end(), panel) == m_panels.end()) m_panels.push_back(panel);
}

void qelGenericGUI::unregisterPanel(qelModulePanel* panel) {
  m_panels.erase(std::remove(m_panels.begin(), m_panels.end(), panel), m_panels.end());
}

int qelGenericGUI::drainPanelRequests() {
  int ran = 0;
  // A refresh may destroy or create panels (a module's enable change may rebuild):
  // walk a copy and skip any panel that has gone meanwhile.
  const std::vector<qelModulePanel*> panels = m_panels;
  for (qelModulePanel* p : panels) {
    // Compares addresses only; the panel is not touched until it is known to be registered still.
    // Panels created during the walk are not in the copy and wait for the next drain.
    if (std::find(m_panels.begin(), m_panels.end(), p) == m_panels.end()) continue;
    // Counts the panels that reported work, not the single requests inside them.
    if (p->drainPendingRequests()) ++ran;
  }
  return ran;
}

void qelGenericGUI::OnRefreshTimer(wxTimerEvent&) { drainPanelRequests(); }
