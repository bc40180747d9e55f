#pragma once

// The modal Tweak dialog of one module: a 750 x 402 circuit picture composed from the
// skin's circuit board and the icons of the page list, a "Done" button below it. The
// mouse frames the page under it and shows its caption; a click opens the page's
// editor or measurement through the editor factory. While it exists it stands on the
// main GUI's modal stack, which keeps the module panels disabled.

#include "gui/framework/modal/autoModalWindow.h"
#include "gui/framework/tweak/qelTweakPageList.h"
#include "gui/skin/qelFontBunch.h"

#include <wx/dialog.h>

#include <memory>

class II_miscCoreAccess;
class II_miscTweakEditorFactory;
class qelBitmap;
class wxBoxSizer;

class tweakModuleDialog : public wxDialog, public autoModalWindow {
 public:
  static constexpr int kDialogId = 10010;
  static constexpr int kDoneId = 5101;

  tweakModuleDialog();
  // module: the module of the panel the dialog is opened from (the parent).
  tweakModuleDialog(wxWindow* parent, II_miscCoreAccess* module, wxWindowID id = kDialogId,
                    const wxString& caption = wxGetTranslation("Module Tweak GUI"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  ~tweakModuleDialog() override;

  // Registers on the modal stack, creates the window and its controls, fits and centres.
  bool set(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
           long style);
  void CreateControls();

  // The factory the clicks open pages through (default: the installed one).
  void setEditorFactory(II_miscTweakEditorFactory* factory) { m_pFactory = factory; }

  // The composed circuit picture, composed (and the pages laid out) on first use.
  const qelBitmap& getPicture();
  // The picture as shown: with the dotted frame of the hovered page.
  std::unique_ptr<qelBitmap> composeView();
  // Hover tracking at a client point; true when the hovered page changed.
  bool hoverAt(const wxPoint& client);
  // The click at a client point: opens the page under it.
  void clickAt(const wxPoint& client);

  void OnCloseWindow(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnButtonDone(wxCommandEvent& event);

  qelTweakPageList pages;
  II_miscCoreAccess* m_pModule = nullptr;  // not owned
  int32_t hoveredPage = -1;
  wxBoxSizer* pictureSizer = nullptr;

 private:
  // Ends the modal loop with 0 (a dialog shown without one is hidden).
  void endDialog();
  // The picture's top-left corner in client coordinates.
  wxPoint pictureOrigin() const;

  std::unique_ptr<qelBitmap> picture;
  qelFontBunch fonts{wxString()};
  II_miscTweakEditorFactory* m_pFactory = nullptr;

  wxDECLARE_DYNAMIC_CLASS(tweakModuleDialog);
  wxDECLARE_EVENT_TABLE();
};
