// The panel's part of the developer documentation: its picture, built offscreen, and
// the hand-over to the documentation writer.

#include "gui/framework/panel/qelModulePanel.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/qelAppPaths.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/docwriter/qelDocumentationWriter.h"
#include "gui/skin/qelBitmap.h"

#include <wx/app.h>
#include <wx/image.h>

wxImage qelModulePanel::composePicture() {
  const wxSize size = GetSize();
  if (size.x < 1 || size.y < 1) return wxImage();
  qelBitmap canvas(size.x, size.y);
  canvas.fill(wxColour(0, 0, 0), true);
  if (m_pBackground != nullptr && m_pBackground->m_iWidth > 0) canvas.drawBitmap(m_pBackground, 0, 0, 1.0f);
  // Each control's composition already holds what lies beneath it, so laying them on
  // the background in window order gives the panel as the screen shows it.
  for (wxWindow* child : GetChildren()) {
    auto* control = dynamic_cast<qelControl*>(child);
    if (control == nullptr || !control->IsShown() || !control->composeIfDirty() || !control->m_pComposition) continue;
    const wxPoint at = control->GetPosition();
    canvas.drawBitmap(control->m_pComposition.get(), at.x, at.y, 1.0f);
  }
  return canvas.toImage();
}

bool qelModulePanel::writeDocumentation(int32_t category) {
  if (!m_bSetUp || m_pModule == nullptr) return false;
  if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
  Refresh(true);
  Update();
  const std::string installation = qelInstallationDir();
  if (installation.empty()) return false;
  qelDocumentationWriter::Module module;
  module.typeName = m_pModule->getTypeName();
  module.backgroundName = getBackgroundImageName().ToStdString(wxConvUTF8);
  module.registryCategory = category;
  module.ownCategory = m_pModule->getCategory();
  return qelDocumentationWriter::write(installation, module, composePicture());
}
