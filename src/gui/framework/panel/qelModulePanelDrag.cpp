// Dragging a module panel by its edges: the context menu on a right click elsewhere,
// a live preview drawn off-screen over a picture of the column, and the move or delete
// at the release.

#include "gui/framework/panel/qelModulePanel.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/panel/qelDragPreviewWindow.h"
#include "gui/framework/panel/qelDragRules.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>

namespace {

// A panel as the user sees it, from its own pictures: its face and every shown control.
// A client DC cannot be read back on GTK 3.
void drawPanel(qelBitmap& target, qelModulePanel& panel, const wxPoint& at) {
  // A panel without a background falls back on its filler image; with neither, just its controls
  // are laid over what the target already holds.
  const qelBitmap* face = panel.background() != nullptr ? panel.background() : panel.fillerImage();
  if (face != nullptr) target.drawBitmap(face, at.x, at.y, 1.0f);
  for (wxWindow* child : panel.GetChildren()) {
    auto* control = dynamic_cast<qelControl*>(child);
    // Unlike composePicture(), this does not compose a dirty control afresh: the last composition
    // is used, and a control that has none yet is left out.
    if (control == nullptr || !control->m_pComposition || !control->IsShown()) continue;
    const wxPoint c = child->GetPosition();
    target.drawBitmap(control->m_pComposition.get(), at.x + c.x, at.y + c.y, 1.0f);
  }
}

// The column as the user sees it, composed from the panels' own pictures.
std::unique_ptr<qelBitmap> pictureOfColumn(qelGenericGUI& gui) {
  const wxSize size = gui.GetClientSize();
  // Each side is held to at least 1, so a window with no client area still gives a bitmap that can
  // be filled.
  auto picture = std::make_unique<qelBitmap>(std::max(size.x, 1), std::max(size.y, 1));
  picture->fill(*wxBLACK, true);
  for (qelModulePanel* panel : gui.columnPanels()) drawPanel(*picture, *panel, panel->GetPosition());
  return picture;
}

}  // namespace

// The point is in the main GUI's client coordinates, the same space as the panels' rectangles. The
// first panel that contains it wins; a point beside or below the panels gives null, which the drag
// takes as no target.
qelModulePanel* qelModulePanel::panelAt(const wxPoint& point) const {
  qelGenericGUI* gui = getMainGUI();
  if (gui == nullptr) return nullptr;
  for (qelModulePanel* panel : gui->columnPanels()) {
    if (panel->GetRect().Contains(point)) return panel;
  }
  return nullptr;
}

void qelModulePanel::OnMouseDown(wxMouseEvent& event) {
  QEL_LOG(QEL_LOG_VERBOSE, "Mouse click on client position  %dx%d, module %s", event.GetX(), event.GetY(),
          m_pModule != nullptr ? m_pModule->getTypeName() : "Unknown");
  if (m_pModule == nullptr) return;
  qelGenericGUI* gui = getMainGUI();
  if (gui != nullptr && qelDragRules::startsDrag(event.GetX(), m_pModule->getChainRole())) {
    m_bDragging = true;
    m_iDragStartY = event.GetY();
    // The capture keeps motion and release events coming here once the pointer has left the panel.
    // It is taken once, to match the single release in finishDrag().
    if (!HasCapture()) CaptureMouse();
    // Both pictures are taken once, at the press. Each later motion composes the preview from
    // them, so the preview never shows up in its own background.
    m_pDragScreenshot = pictureOfColumn(*gui);
    m_pDragPicture = std::make_unique<qelBitmap>(std::max(GetSize().x, 1), std::max(GetSize().y, 1));
    m_pDragPicture->fill(*wxBLACK, true);
    drawPanel(*m_pDragPicture, *this, wxPoint(0, 0));
    m_pDragBuffer.reset();
    m_iPreviousTop = 0;
    m_iPreviousBottom = 0;
    m_pMoveHere = std::make_unique<qelBitmap>(qelSkinFile("/skins/move_here.png"), wxBITMAP_TYPE_ANY);
    // With no target and no deletion noted, a press released without any motion changes nothing in
    // the chain.
    m_pDropTarget = nullptr;
    m_bDropDeletes = false;
    return;
  }
  if (event.RightDown()) showContextMenu();
}

void qelModulePanel::OnMotion(wxMouseEvent& event) {
  // Worked out afresh at every motion, so it is the last position before the release that decides
  // between deleting and moving.
  m_bDropDeletes = false;
  if (!m_bDragging) {
    const bool zone = m_pModule != nullptr && qelDragRules::startsDrag(event.GetX(), m_pModule->getChainRole());
    SetCursor(zone ? wxCursor(wxCURSOR_SIZING) : wxNullCursor);
    return;
  }
  qelGenericGUI* gui = getMainGUI();
  if (gui == nullptr) return;
  // How far the panel has been pulled from where it was grabbed. Pressed at y = 10 with the
  // pointer now at y = 50, dy is 40, and the preview's top sits 40 pixels below the panel's own
  // top, keeping the grabbed row under the pointer.
  const int32_t dy = event.GetY() - m_iDragStartY;
  const wxPoint origin = gui->ScreenToClient(ClientToScreen(wxPoint(0, dy)));
  // x is pinned to 1, just inside the panel's left edge, so the target depends on the height
  // alone. The real x serves only for the deletion test below.
  const wxPoint pointer = gui->ScreenToClient(ClientToScreen(wxPoint(1, event.GetY())));
  QEL_LOG(QEL_LOG_VERBOSE, "Dragging mouse over main window. Parent coordinates, y = %d", pointer.y);
  QEL_LOG(QEL_LOG_VERBOSE, "Dragging mouse over main window. Our coordinates %dx%d", event.GetX(), event.GetY());
  m_pDropTarget = panelAt(pointer);
  // Deletion needs a panel under the pointer as well as the right x; above or below the column a
  // release does nothing.
  if (m_pDropTarget != nullptr && qelDragRules::deletesOnDrop(event.GetX(), GetSize().x)) m_bDropDeletes = true;
  composeDragPreview(origin.y, event.GetX());
  SetCursor(wxCursor(wxCURSOR_SIZING));
}

void qelModulePanel::composeDragPreview(int32_t qy, int32_t) {
  qelGenericGUI* gui = getMainGUI();
  if (!m_pDragScreenshot || !m_pDragPicture || gui == nullptr) return;
  const int32_t width = m_pDragScreenshot->m_iWidth;
  const int32_t ph = m_pDragPicture->m_iHeight;
  // The preview: the column's rows under it, and the panel's picture over them.
  m_pDragBuffer = std::make_unique<qelBitmap>(width, ph);
  m_pDragBuffer->fill(*wxBLACK, true);
  m_pDragBuffer->pasteBitmap(m_pDragScreenshot.get(), 0, 0, width, ph, 0, qy);
  const wxColour red(255, 0, 0);
  const auto centred = [&](const qelBitmap* image) {
    if (image == nullptr || image->m_iWidth < 1) return;
    // Centred on the panel's picture, not on the column's width: an image 100 wide on a panel 750
    // wide starts at (750 - 100) / 2 = 325.
    m_pDragBuffer->drawBitmap(image, (m_pDragPicture->m_iWidth - image->m_iWidth) / 2,
                              (ph - image->m_iHeight) / 2, 1.0f);
  };
  const bool onItself = m_pDropTarget == this || (m_pDropTarget != nullptr && m_pDropTarget->getModule() == m_pModule);
  // The faint picture, at a quarter opacity, tells that a release here leaves the chain alone.
  // Deletion is let through even over the panel itself, since the pointer is usually still there
  // when it reaches the deleting zone.
  if (m_pDropTarget == nullptr || (!m_bDropDeletes && onItself)) {
    m_pDragBuffer->drawBitmap(m_pDragPicture.get(), 0, 0, 0.25f);
  } else if (m_bDropDeletes) {
    m_pDragBuffer->drawBitmap(m_pDragPicture.get(), 0, 0, 0.66f);
    m_pDragBuffer->drawFrame(wxRect(0, 0, 750, ph), red);
    m_pDragBuffer->drawLine(0.0f, 0.0f, 749.0f, static_cast<float>(ph - 1), red, 1.0f);
    m_pDragBuffer->drawLine(749.0f, 0.0f, 0.0f, static_cast<float>(ph - 1), red, 1.0f);
    centred(m_pDeleteImage);
  } else {
    m_pDragBuffer->drawBitmap(m_pDragPicture.get(), 0, 0, 0.66f);
    centred(m_pMoveHere.get());
    m_pDragBuffer->drawFrame(wxRect(0, 0, 749, ph), red);
  }
  // A child of this panel, so it goes with the panel if the column is rebuilt during the drag.
  if (m_pDragPreview == nullptr) m_pDragPreview = new qelDragPreviewWindow(this);
  m_pDragPreview->showAt(*m_pDragBuffer, gui->ClientToScreen(wxPoint(0, qy)));
  m_iPreviousTop = qy;
  m_iPreviousBottom = qy + ph;
}

// Ends the drag on screen and frees its pictures, but leaves m_pDropTarget and m_bDropDeletes as
// they are, because OnLeftUp() reads them afterwards to decide what the release does.
void qelModulePanel::finishDrag() {
  m_bDragging = false;
  if (HasCapture()) ReleaseMouse();
  if (qelGenericGUI* gui = getMainGUI()) gui->Refresh(false);
  if (m_pDragPreview != nullptr) m_pDragPreview->Destroy();
  m_pDragPreview = nullptr;
  m_pDragBuffer.reset();
  m_pDragScreenshot.reset();
  m_pDragPicture.reset();
  m_pMoveHere.reset();
}

void qelModulePanel::OnLeftUp(wxMouseEvent&) {
  if (!m_bDragging) return;
  finishDrag();
  if (m_bDropDeletes) {
    m_bDropDeletes = false;
    wxCommandEvent none;
    OnDeleteModule(none);
    return;
  }
  if (m_pDropTarget == nullptr || m_pDropTarget == this || m_pModule == nullptr) return;
  qelGenericGUI* gui = getMainGUI();
  const int32_t from = m_pEngine->getModuleIndex(m_pModule);
  int32_t to = from;
  // A target with a module is placed by that module's index and chain role. One without is either
  // a filler or the header, told apart by its filler image, and has no index or role to give,
  // hence the zeros.
  if (II_miscCoreAccess* target = m_pDropTarget->getModule()) {
    to = qelDragRules::dropIndex(from, qelDragRules::Target::Module, m_pEngine->getModuleIndex(target),
                                 target->getChainRole(), m_pEngine->getModuleCount());
  } else {
    const bool filler = gui != nullptr && gui->isFillerImage(m_pDropTarget->fillerImage());
    to = qelDragRules::dropIndex(from, filler ? qelDragRules::Target::Filler : qelDragRules::Target::Header, 0, 0,
                                 m_pEngine->getModuleCount());
  }
  m_pDropTarget = nullptr;
  m_pEngine->moveModule(from, to);
}
