#pragma once

// The main GUI the engine builds into the host's window: one column of 750-pixel-wide
// panels (the chain header, one panel per chain module in chain order, then empty filler
// panels, the first with a button that appends a module) with a vertical scroll bar to
// its right. Chain edits never rebuild the column directly: they ask for a rebuild that
// runs later from the event loop. Panels post their chain-edit requests here; each names
// a module that is checked to be still in the chain before the engine acts on it.
//
// Refreshes asked for off the GUI thread are atomic flags in the panels; this window's
// timer drains them, so the audio thread never posts an event.

#include "gui/framework/modal/qelModalWindowStack.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class II_miscCoreAccess;
class II_miscNativeAccess;
class qelBitmap;
class qelModulePanel;
class qelPushButton;
class wxScrollBar;

// While one of the GUI's own modal dialogs stands on the stack this window is, every
// module panel is disabled; they come back when the last one has gone.
class qelGenericGUI : public wxPanel, public qelModalWindowStack {
 public:
  static constexpr int32_t kFillerSlots = 16;
  static constexpr int kRefreshTimerMs = 40;
  static constexpr int kRefreshTimerId = 2811;

  qelGenericGUI(II_miscNativeAccess* engine, wxWindow* parent);
  ~qelGenericGUI() override;

  virtual bool OnCreatePanel() = 0;
  virtual void OnRefreshGUI() = 0;
  virtual bool OnDropFile(const wxString&) { return true; }
  virtual qelModulePanel* createChainHeaderPanel(const wxPoint&) { return nullptr; }

  // Creates the window and the first column, then installs the file drop target.
  bool setUpGUI();
  // Rebuilds the column now (true) or asks for that later and freezes the window once (false).
  void refreshModuleConfiguration(bool synchronous);
  void scrollTo(int32_t offset, bool updateScrollBar, bool movePanels);
  void freezeOnce();
  void thawIfFrozen();
  void showCPULoad(float) {}

  // Posts a chain-edit request for the module (its registry index for insert and replace).
  void postModuleRequest(const char* xrcName, II_miscCoreAccess* module, int32_t coreIndex);
  // Posts the insertion of a cabinet loaded with the impulse behind the module.
  void postDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse);

  // Panels announce themselves so the refresh timer can reach them.
  void registerPanel(qelModulePanel* panel);
  void unregisterPanel(qelModulePanel* panel);
  // Runs every refresh the panels were asked for since the last call; the number run.
  int drainPanelRequests();

  II_miscNativeAccess* engine() const { return m_pIIPlugin; }
  qelModulePanel* chainHeader() const { return m_pChainHeader; }
  qelModulePanel* fillerPanel(int32_t slot) const;
  int32_t scrollOffset() const { return m_iScrollOffset; }
  int32_t totalHeight() const { return m_iTotalHeight; }
  bool isFrozenOnce() const { return m_bFrozen; }
  wxScrollBar* scrollBar() const { return m_pScrollBar; }
  bool perspectiveButtons() const { return m_bPerspectiveButtons; }
  qelBitmap* emptyAbove() const { return m_pEmptyAbove; }
  qelBitmap* emptyBelow() const { return m_pEmptyBelow; }
  // True when the image is one of the two filler images (the panel is an empty filler).
  bool isFillerImage(const qelBitmap* image) const;
  // The chain header, the module panels in chain order and the filler panels.
  std::vector<qelModulePanel*> columnPanels() const;
  int32_t rows() const;

  void OnDeleteModuleByModuleCore(wxCommandEvent& event);
  void OnReplaceModuleByModuleCoreWithId(wxCommandEvent& event);
  void OnInsertModuleAfterByModuleCoreWithId(wxCommandEvent& event);
  void OnInsertModuleBeforeByModuleCoreWithId(wxCommandEvent& event);
  void OnAsyncRefreshModules(wxCommandEvent& event);
  void OnLoadDefaultCabinet(wxCommandEvent& event);
  void OnMouseWheel(wxMouseEvent& event);

 protected:
  // The module a posted request names, or null when it has left the chain meanwhile.
  II_miscCoreAccess* moduleStillInChain(const wxCommandEvent& event, const char* what);
  void setUpFillers();
  void createInsertButton(qelModulePanel* firstFiller);
  std::vector<qelModulePanel*> modulePanels() const;
  // Detaches from the engine and destroys every panel; the second call does nothing.
  void tearDown();

  II_miscNativeAccess* m_pIIPlugin;
  wxWindow* m_pParent;
  qelBitmap* m_pEmptyAbove = nullptr;  // owned by the product's GUI
  qelBitmap* m_pEmptyBelow = nullptr;
  qelModulePanel* m_pChainHeader = nullptr;
  std::array<qelModulePanel*, kFillerSlots> m_pEmptyPanels{};
  bool m_bFrozen = false;
  wxScrollBar* m_pScrollBar = nullptr;
  int32_t m_iScrollOffset = 0;
  int32_t m_iTotalHeight = 0;
  bool m_bPerspectiveButtons = false;
  std::vector<qelModulePanel*> m_panels;  // every live panel of this GUI
  wxTimer m_refreshTimer;
  bool m_bTornDown = false;

 private:
  void OnEraseBackground(wxEraseEvent&) {}
  void OnRefreshTimer(wxTimerEvent& event);
};
