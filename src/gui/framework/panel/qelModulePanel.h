#pragma once

// Base of every panel in the main GUI's column: the module panels, the chain header and
// the empty filler panels (plain objects without a module). It loads its skin layout
// into itself, paints its background, carries the face buttons, passes every control
// gesture to its module's parameters (the only road from a control to a parameter),
// reads them back on a refresh (the only road back), enables and disables the controls
// with the module's enable switch, offers the face's context menu, MIDI learn, module
// parameter files, and lets the user drag the module elsewhere in the chain.
//
// Threads: everything runs on the GUI thread except reflectPresetOnGUI(false) (and
// OnModuleEnableChanged called elsewhere), which only raise atomic flags that the main
// GUI's timer drains; no window is touched off the GUI thread and no event is posted
// from the audio thread.

#include "framework/II_miscModulePanel.h"

#include <wx/panel.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class II_miscCoreAccess;
class II_miscNativeAccess;
class qelBitmap;
class qelDragPreviewWindow;
class qelFilmStripControl;
class qelGenericGUI;
class qelPushButton;
class wxDropTarget;
class wxMenu;

class qelModulePanel : public wxPanel, public II_miscModulePanel {
 public:
  static constexpr int32_t kPanelWidth = 750;
  static constexpr int32_t kEmptyHeight = 64;
  static constexpr int32_t kNoCode = -1;

  qelModulePanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
  ~qelModulePanel() override;

  // What derived panels override.
  void OnModuleEnableChanged() override;
  virtual int32_t getFaceButtons() { return 63; }
  virtual wxString getBackgroundImageName() { return wxString(); }
  virtual bool OnCreatePanelAndControls() { return false; }
  virtual bool createEmptyPanel();
  virtual void OnDebugToggle(wxCommandEvent& event);
  virtual wxPoint getButtonGroupPosition() { return wxPoint(674, 5); }
  virtual void OnReflectPresetOnGUI() {}

  // Once, after construction: layout, background, face buttons, wiring, first refresh.
  // False when the panel became an empty panel.
  bool setUpPanel();
  bool isSetUp() const { return m_bSetUp; }

  // The parameter protocol of the control handlers: the module's setter (the engine's,
  // which knows the output and input levels, without a module), then the host's automation when asked.
  void setParameterFloat(int32_t code, float value, bool notifyHost);
  void setParameterInt(int32_t code, int32_t value, bool notifyHost);
  void setParameterBool(int32_t code, bool value, bool notifyHost);
  void setParameterString(int32_t code, const wxString& text, bool notifyHost);
  bool getParameterFloat(int32_t code, float* out);
  bool getParameterInt(int32_t code, int32_t* out);
  bool getParameterBool(int32_t code, bool* out);
  bool getParameterString(int32_t code, wxString* out);
  int32_t getParameterBuffer(int32_t code, float* dst, int32_t count);
  int32_t lastParameterCode() const { return m_iLastParameterCode; }

  // now = true: shows the module's state at once (GUI thread). now = false: asks for that
  // later, from any thread; the main GUI's timer runs it.
  void reflectPresetOnGUI(bool now) override;
  // GUI thread: runs the refresh and enabling asked for since the last call; true when
  // anything ran.
  bool drainPendingRequests();
  bool hasPendingRequests() const { return m_bReflectPending.load() || m_bEnablePending.load(); }
  void doEnableDisableAllControls();
  void moveToY(int32_t y);
  qelGenericGUI* getMainGUI() const;
  void destroyPanel() override;
  bool writeDocumentation(int32_t category) override;
  // The panel as it shows, built offscreen from the background and the controls' own
  // compositions (the screen's pixels cannot be read back on every toolkit).
  wxImage composePicture();
  wxDropTarget* GetDropTarget() const override;

  II_miscCoreAccess* getModule() const { return m_pModule; }
  II_miscNativeAccess* getEngine() const { return m_pEngine; }
  wxPoint storedPosition() const { return m_position; }
  void setFillerImage(qelBitmap* image) { m_pFillerImage = image; }
  qelBitmap* fillerImage() const { return m_pFillerImage; }
  qelBitmap* background() const { return m_pBackground; }
  qelPushButton* enableButton() const { return m_pEnableButton; }
  qelPushButton* monoStereoButton() const { return m_pMonoStereoButton; }
  qelPushButton* tweakButton() const { return m_pTweakButton; }
  int32_t getFaceButtonsAllowed();
  // Whether the context menu offers Tweak: every panel that asks for the dialog gets it
  // there, even when the engine keeps the button off the face. The dialog always offers
  // the module's measurements, and its pages where it adds any; the panels of modules
  // that pass the sound through unchanged (tuners, meters, analyser) ask for none.
  bool offersTweak();

  // Face (their events are bound at construction).
  void OnEnableModule(wxCommandEvent& event);
  void OnButtonMonoStereo(wxCommandEvent& event);
  void OnForceMono(wxCommandEvent& event);
  void OnForceStereo(wxCommandEvent& event);
  void OnTweakButton(wxCommandEvent& event);
  void OnTweakMenu(wxCommandEvent& event);
  // Chain commands.
  int32_t chooseModule(bool preselectCurrentCategory);
  void OnInsertModuleLast(wxCommandEvent& event);
  void OnInsertModuleBefore(wxCommandEvent& event);
  void OnInsertModuleAfter(wxCommandEvent& event);
  void OnReplaceModule(wxCommandEvent& event);
  void OnDeleteModule(wxCommandEvent& event);
  void OnDeleteAllModules(wxCommandEvent& event);
  void showContextMenu();
  // The face's context menu as shown, its entries checked and enabled; null when the
  // skin has none or the panel has no module. The caller owns it.
  wxMenu* buildContextMenu();
  // MIDI learn on the control whose menu was opened last.
  int32_t findParameterOfControl();
  void OnMidiLearn(wxCommandEvent& event);
  void OnMidiClear(wxCommandEvent& event);
  // Module parameter files.
  void OnSavePreset(wxCommandEvent& event);
  void OnLoadPreset(wxCommandEvent& event);
  void OnResetPreset(wxCommandEvent& event);
  // Mouse: context menu and dragging.
  void OnMouseDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  bool isDragging() const { return m_bDragging; }
  qelModulePanel* dropTarget() const { return m_pDropTarget; }
  // The drag preview's window and picture while a drag is on; null otherwise.
  const qelDragPreviewWindow* dragPreview() const { return m_pDragPreview; }
  const qelBitmap* dragPreviewPicture() const { return m_pDragBuffer.get(); }
  bool dropDeletes() const { return m_bDropDeletes; }

 protected:
  // Loads the panel's own XRC layout into this object; false when the skin lacks it.
  bool loadLayout(const wxString& xrcName);
  // The background image; the generic panel makes one when the skin has none.
  virtual std::unique_ptr<qelBitmap> loadBackground(const wxString& path);
  void createFaceButtons(int32_t x, int32_t y);
  void createDebugButtons();
  void wireChildren();
  // Posts a chain-edit request naming this panel's module to the main GUI.
  void postChainRequest(const char* xrcName, int32_t coreIndex);
  // Which panel of the column lies under the main-GUI point, and what it is.
  qelModulePanel* panelAt(const wxPoint& point) const;
  void composeDragPreview(int32_t qy, int32_t eventX);
  void finishDrag();
  bool runFileSelector(bool forSaving, std::string& chosen);

  wxWindow* m_pParentWindow;
  qelBitmap* m_pBackground = nullptr;   // owned
  qelBitmap* m_pFillerImage = nullptr;  // not owned
  std::unique_ptr<qelBitmap> m_pMoveHere;
  qelBitmap* m_pDeleteImage = nullptr;  // shared skin image
  bool m_bDropDeletes = false;
  II_miscCoreAccess* m_pModule;
  II_miscNativeAccess* m_pEngine;
  wxPoint m_position;
  qelPushButton* m_pDebugToggle = nullptr;
  qelFilmStripControl* m_pDebugKnob = nullptr;
  bool m_bSetUp = false;
  bool m_bDragging = false;
  int32_t m_iDragStartY = 0;
  int32_t m_iPreviousTop = 0;
  int32_t m_iPreviousBottom = 0;
  qelModulePanel* m_pDropTarget = nullptr;
  qelPushButton* m_pEnableButton = nullptr;
  qelPushButton* m_pTweakButton = nullptr;
  qelPushButton* m_pMonoStereoButton = nullptr;
  std::unique_ptr<qelBitmap> m_pDragScreenshot;  // the column at the drag's start
  std::unique_ptr<qelBitmap> m_pDragPicture;     // this panel at the drag's start
  std::unique_ptr<qelBitmap> m_pDragBuffer;      // the preview as shown
  qelDragPreviewWindow* m_pDragPreview = nullptr;  // destroyed at the drop
  int32_t m_iLastParameterCode = kNoCode;
  bool m_bDebugState = false;                     // what the debug toggle shows
  std::atomic<bool> m_bReflectPending{false};     // a refresh was asked for from anywhere
  std::atomic<bool> m_bEnablePending{false};      // enabling was asked for off the GUI thread

 private:
  template <typename V>
  void setParameter(int32_t code, V value, bool notifyHost, int32_t (II_miscCoreAccess::*moduleSetter)(int32_t, V),
                    bool (II_miscNativeAccess::*engineSetter)(int32_t, V),
                    bool (II_miscNativeAccess::*automation)(int32_t, V));
  template <typename V>
  bool getParameter(int32_t code, V* out, int32_t (II_miscCoreAccess::*moduleGetter)(int32_t, V*),
                    bool (II_miscNativeAccess::*engineGetter)(int32_t, V*));
  // Sets the module's channel count inside the engine's skip pair and shows it.
  void forceChannels(int32_t channels);
  void bindEvents();
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouseWheel(wxMouseEvent& event);
  void OnDebugToggleEvent(wxCommandEvent& event) { OnDebugToggle(event); }
  void OnDebugKnob(wxScrollEvent& event);
  void OnDebugToggleState(wxCommandEvent& event);
  void reflectNow();
};
