#pragma once

// Puts the shipped skin (data/skins of the source tree) into the test's data directory
// and loads its layouts into the toolkit's resources with the control handlers, as the
// program does at start. Needs a display.

#include "framework/qelAppPaths.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "support/qelTestDataDir.h"

#include <wx/log.h>
#include <wx/xrc/xh_menu.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <string>

inline const std::string& qelShippedSkinDir() {
  static const std::string dir = std::string(QEL_SOURCE_DIR) + "/data/skins";
  return dir;
}

inline wxString qelShippedSkinXrc() { return wxString::FromUTF8(qelDataDir() + "/skins/TessaronUlmar.xrc"); }

inline bool qelLoadShippedSkin() {
  static const bool registered = [] {
    wxXmlResource::Get()->AddHandler(new wxPanelXmlHandler);
    wxXmlResource::Get()->AddHandler(new wxMenuXmlHandler);
    qelAddControlXmlHandlers();
    return true;
  }();
  (void)registered;
  qelSetInstallationDir(qelTestDataDir());
  qelSetDataDir("");
  std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  wxLogNull quiet;
  return wxXmlResource::Get()->Load(qelShippedSkinXrc());
}

inline void qelUnloadShippedSkin() { wxXmlResource::Get()->Unload(qelShippedSkinXrc()); }
