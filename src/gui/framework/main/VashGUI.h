#pragma once

// The product's main GUI: registers the skin's XRC handlers, loads the skin's layouts
// and the two filler images, creates the window with its scroll bar and makes the
// chain header.

#include "gui/framework/main/qelGenericGUI.h"

class wxScrollEvent;

class VashGUI : public qelGenericGUI {
 public:
  VashGUI(II_miscNativeAccess* engine, wxWindow* parent);
  ~VashGUI() override;

  bool OnCreatePanel() override;
  void OnRefreshGUI() override;
  bool OnDropFile(const wxString& path) override;
  qelModulePanel* createChainHeaderPanel(const wxPoint& position) override;

  // Adds the XRC handlers the skin's layouts need, once per process.
  static void addXmlHandlers();
  // Loads the skin's layout file ("TessaronUlmar.xrc", else "skin.xrc"); false when neither loads.
  static bool loadSkinLayouts();

 private:
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnScroll(wxScrollEvent& event);
};
