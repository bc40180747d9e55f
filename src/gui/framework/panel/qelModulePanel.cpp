// The panel base: construction, set-up, painting, the parameter protocol, refresh and
// enabling. The face, the context menu, dragging and parameter files are in the
// qelModulePanel*.cpp files beside this one.

#include "gui/framework/panel/qelModulePanel.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/controls/textdisplay/qelTextDisplay.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/main/qelSkinReport.h"
#include "gui/skin/qelBitmap.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/thread.h>
#include <wx/xrc/xmlres.h>

// Only stores the links and binds the events; the native window does not exist yet. It comes from
// the layout or from Create in setUpPanel, which calls virtual methods that a derived class
// overrides and so cannot run from this constructor.
qelModulePanel::qelModulePanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                               const wxPoint& position)
    : m_pParentWindow(parent), m_pModule(module), m_pEngine(engine), m_position(position) {
  QEL_SCOPE("qelModulePanel::qelModulePanel");
  m_pDeleteImage = qelBitmap::getShared(qelSkinFile("/skins/deletemodule.png"));
  bindEvents();
  if (qelGenericGUI* gui = getMainGUI()) gui->registerPanel(this);
}

// The panel leaves the main GUI's register first, before anything it holds is released.
qelModulePanel::~qelModulePanel() {
  QEL_SCOPE("qelModulePanel::~qelModulePanel");
  if (qelGenericGUI* gui = getMainGUI()) gui->unregisterPanel(this);
  // A window must not be destroyed while it holds the mouse capture, which can happen when the
  // panel goes in the middle of a drag.
  if (HasCapture()) ReleaseMouse();
  delete m_pBackground;
  // The child controls were given the address of this member in wireChildren, so it is cleared
  // rather than left pointing at freed memory.
  m_pBackground = nullptr;
  // The filler picture is only referred to, not deleted here.
  m_pFillerImage = nullptr;
  if (m_pModule != nullptr) m_pModule->detachGUI();
  // Gives back the reference taken by getShared in the constructor; a shared picture must not be
  // deleted directly.
  if (m_pDeleteImage != nullptr) qelBitmap::releaseShared(m_pDeleteImage);
}

void qelModulePanel::bindEvents() {
  Bind(wxEVT_PAINT, &qelModulePanel::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &qelModulePanel::OnEraseBackground, this);
  Bind(wxEVT_LEFT_DOWN, &qelModulePanel::OnMouseDown, this);
  // Both mouse buttons share the press and release handlers, so those have to tell left from right
  // themselves.
  Bind(wxEVT_RIGHT_DOWN, &qelModulePanel::OnMouseDown, this);
  Bind(wxEVT_LEFT_UP, &qelModulePanel::OnLeftUp, this);
  Bind(wxEVT_RIGHT_UP, &qelModulePanel::OnLeftUp, this);
  Bind(wxEVT_MOTION, &qelModulePanel::OnMotion, this);
  Bind(wxEVT_MOUSEWHEEL, &qelModulePanel::OnMouseWheel, this);
  Bind(wxEVT_MENU, &qelModulePanel::OnReplaceModule, this, XRCID("IDS_REPLACE_MODULE"));
  Bind(wxEVT_MENU, &qelModulePanel::OnInsertModuleBefore, this, XRCID("IDS_INSERT_MODULE_BEFORE"));
  Bind(wxEVT_MENU, &qelModulePanel::OnInsertModuleAfter, this, XRCID("IDS_INSERT_MODULE_AFTER"));
  Bind(wxEVT_MENU, &qelModulePanel::OnDeleteModule, this, XRCID("IDS_DELETE_MODULE"));
  Bind(wxEVT_MENU, &qelModulePanel::OnDeleteAllModules, this, XRCID("IDS_DELETE_ALL_MODULES"));
  // A menu item and a button can carry the same XRC id but send different event types, so an id
  // used by both needs a binding for each.
  Bind(wxEVT_MENU, &qelModulePanel::OnInsertModuleLast, this, XRCID("IDS_INSERT_MODULE_LAST"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnInsertModuleLast, this, XRCID("IDS_INSERT_MODULE_LAST"));
  Bind(wxEVT_MENU, &qelModulePanel::OnResetPreset, this, XRCID("IDS_RESET"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnLoadPreset, this, XRCID("IDS_LOAD_PRESET"));
  Bind(wxEVT_MENU, &qelModulePanel::OnLoadPreset, this, XRCID("IDS_LOAD_PRESET"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnSavePreset, this, XRCID("IDS_SAVE_PRESET"));
  Bind(wxEVT_MENU, &qelModulePanel::OnSavePreset, this, XRCID("IDS_SAVE_PRESET"));
  Bind(wxEVT_MENU, &qelModulePanel::OnForceMono, this, XRCID("IDS_FORCE_MONO"));
  Bind(wxEVT_MENU, &qelModulePanel::OnForceStereo, this, XRCID("IDS_FORCE_STEREO"));
  // Here the button and the menu item share an id but go to different handlers.
  Bind(wxEVT_BUTTON, &qelModulePanel::OnTweakButton, this, XRCID("IDS_TWEAK"));
  Bind(wxEVT_MENU, &qelModulePanel::OnTweakMenu, this, XRCID("IDS_TWEAK"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnEnableModule, this, XRCID("IDS_ENABLE_MODULE"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnButtonMonoStereo, this, XRCID("IDS_BUTTON_MONO_STEREO"));
  Bind(wxEVT_MENU, &qelModulePanel::OnMidiLearn, this, XRCID("IDS_QEL_CONTROL_MIDI_LEARN"));
  Bind(wxEVT_MENU, &qelModulePanel::OnMidiClear, this, XRCID("IDS_QEL_CONTROL_MIDI_CLEAR"));
  Bind(wxEVT_BUTTON, &qelModulePanel::OnDebugToggleEvent, this, XRCID("IDS_DEBUG_TOGGLE"));
}

// Gives null when the parent is missing or is not the main GUI, so each caller tests the result
// before using it.
qelGenericGUI* qelModulePanel::getMainGUI() const { return dynamic_cast<qelGenericGUI*>(m_pParentWindow); }

// Something dropped on a panel is treated as if dropped on the main GUI, because the panel answers
// with that window's target.
wxDropTarget* qelModulePanel::GetDropTarget() const {
  if (qelGenericGUI* gui = getMainGUI()) return gui->GetDropTarget();
  return wxPanel::GetDropTarget();
}

bool qelModulePanel::loadLayout(const wxString& xrcName) {
  // Asked first: the loader reports a missing resource through the toolkit's log.
  if (wxXmlResource::Get()->GetResourceNode(xrcName) == nullptr) return false;
  return wxXmlResource::Get()->LoadPanel(this, m_pParentWindow, xrcName);
}

// A picture without at least one pixel in each direction counts as not loaded and gives null, so
// callers can rely on a usable size.
std::unique_ptr<qelBitmap> qelModulePanel::loadBackground(const wxString& path) {
  auto image = std::make_unique<qelBitmap>(path, wxBITMAP_TYPE_ANY);
  if (image->m_iWidth < 1 || image->m_iHeight < 1) return nullptr;
  return image;
}

// The result tells whether the layout was found, not whether there is a window: the fallback below
// creates one even when false is returned.
bool qelModulePanel::createEmptyPanel() {
  const bool loaded = loadLayout("IDS_EMPTYPANEL");
  if (!loaded) {
    qelSkinReport::partMissing("Could not load empty panel. Please check the installation.");
    // Without a layout the panel still needs its window to take its place in the column.
    if (GetHandle() == nullptr) Create(m_pParentWindow, wxID_ANY, m_position, wxSize(kPanelWidth, kEmptyHeight));
  }
  Layout();
  // Set after the layout, which may have brought its own size, so that an empty panel has the
  // fixed width and height in either case.
  SetSize(GetPosition().x, GetPosition().y, kPanelWidth, kEmptyHeight);
  return loaded;
}

// Builds the panel once: find the picture, create the window and controls, add the face buttons,
// then show the module's state. Without a picture it ends early with an empty panel and returns
// false, having created no face buttons and wired no children. A repeated call does nothing and
// returns true, whatever the first one returned.
bool qelModulePanel::setUpPanel() {
  if (m_bSetUp) return true;
  // Set before the work starts, so a call arriving during the set-up does not begin it again.
  m_bSetUp = true;
  const wxString name = getBackgroundImageName();
  const wxString path = name.empty() ? wxString() : qelSkinFile("/skins/" + name.ToStdString(wxConvUTF8));
  if (path.empty()) {
    QEL_LOG(QEL_LOG_WARNING, "No bitmap");
    createEmptyPanel();
    reflectPresetOnGUI(true);
    return false;
  }
  std::unique_ptr<qelBitmap> image = loadBackground(path);
  if (!image) {
    QEL_LOG(QEL_LOG_WARNING, "Bitmap not ok");
    qelSkinReport::partMissing("Could not load file:\n\"" + path.ToStdString(wxConvUTF8) + "\"");
    createEmptyPanel();
    reflectPresetOnGUI(true);
    return false;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Bitmap ok");
  // Ownership passes to the member, which the destructor deletes. This has to come before the
  // sizing and wiring below, which use it.
  m_pBackground = image.release();
  OnCreatePanelAndControls();
  // The result of the call above is not needed: the handle shows whether a window was created, and
  // a panel without a layout gets a bare one here.
  if (GetHandle() == nullptr) Create(m_pParentWindow, wxID_ANY, m_position);
  // The picture sets the panel's size, and x is 0 whatever position was passed in.
  SetSize(0, m_position.y, m_pBackground->m_iWidth, m_pBackground->m_iHeight);
  const wxPoint group = getButtonGroupPosition();
  createFaceButtons(group.x, group.y);
  createDebugButtons();
  // Must follow the creation of the buttons, since it reaches only children that already exist.
  wireChildren();
  if (m_pModule != nullptr && m_pEnableButton != nullptr) m_pEnableButton->setPressed(m_pModule->isActive(), false);
  reflectPresetOnGUI(true);
  // Comes last so that the buttons just created are also disabled when the module is bypassed.
  if (m_pModule != nullptr) OnModuleEnableChanged();
  return true;
}

void qelModulePanel::wireChildren() {
  // Works on a copy of the list, so the loop does not depend on the live one. Only direct children
  // are reached, not controls nested inside them.
  const wxWindowList children = GetChildren();
  for (wxWindow* child : children) {
    if (auto* control = dynamic_cast<qelControl*>(child)) {
      // The address of the member is passed, not the picture itself, so the panel must outlive its
      // controls; as their parent window it does.
      control->setBackgroundSource(&m_pBackground);
      control->m_bMidiLearnOffered = true;
      control->m_pCallback = m_pEngine != nullptr ? m_pEngine->getControlCallback() : nullptr;
    } else if (auto* display = dynamic_cast<qelTextDisplay*>(child)) {
      display->m_ppParentBackground = &m_pBackground;
      // A composition made before the background was known is dropped, and the display is asked to
      // paint again.
      display->m_pComposition.reset();
      display->Refresh();
    }
  }
}

void qelModulePanel::OnPaint(wxPaintEvent&) {
  // Needed even when there is nothing to draw: a paint handler has to create this DC, or the area
  // stays invalid and paint events may keep coming.
  wxPaintDC dc(this);
  // The panel's own background wins over the filler picture; with neither, nothing is drawn.
  const qelBitmap* image = nullptr;
  if (m_pBackground != nullptr && m_pBackground->m_iWidth > 0) {
    image = m_pBackground;
  } else if (m_pFillerImage != nullptr && m_pFillerImage->m_iWidth > 0) {
    image = m_pFillerImage;
  }
  if (image != nullptr) dc.DrawBitmap(image->toWxBitmap(), 0, 0, false);
}

void qelModulePanel::OnMouseWheel(wxMouseEvent& event) {
  QEL_LOG(QEL_LOG_STATUS, "Scroll wheel event in qelModulePanel");
  // The event is not skipped, so without a main GUI it ends here.
  if (qelGenericGUI* gui = getMainGUI()) gui->OnMouseWheel(event);
}

void qelModulePanel::moveToY(int32_t y) {
  QEL_LOG(QEL_LOG_VERBOSE, "Moving panel to y = %d", y);
  // Before set-up there is no window to move.
  if (GetHandle() == nullptr) return;
  const wxSize size = GetSize();
  // Without this flag a coordinate of -1 means "keep the present one", and a panel scrolled to
  // exactly y = -1 would stay where it was.
  SetSize(0, y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

// Destroying the window deletes this object, so the panel must not be used after this call.
void qelModulePanel::destroyPanel() { Destroy(); }


// The parameter protocol.

template <typename V>
void qelModulePanel::setParameter(int32_t code, V value, bool notifyHost,
                                  int32_t (II_miscCoreAccess::*moduleSetter)(int32_t, V),
                                  bool (II_miscNativeAccess::*engineSetter)(int32_t, V),
                                  bool (II_miscNativeAccess::*automation)(int32_t, V)) {
  // Remembered even if no setter follows. The value then goes to the module if the panel has one,
  // else to the engine, never to both.
  m_iLastParameterCode = code;
  if (m_pModule != nullptr) {
    (m_pModule->*moduleSetter)(code, value);
  } else if (m_pEngine != nullptr) {
    (m_pEngine->*engineSetter)(code, value);
  }
  // The host hears of the change only after it was made.
  if (notifyHost && m_pEngine != nullptr) (m_pEngine->*automation)(code, value);
}

// Reads from the same place the setter writes to: the module first, the engine only for a panel
// without a module. The module's non-zero answer becomes true. With neither present the result is
// false and the caller's value stays untouched.
template <typename V>
bool qelModulePanel::getParameter(int32_t code, V* out, int32_t (II_miscCoreAccess::*moduleGetter)(int32_t, V*),
                                  bool (II_miscNativeAccess::*engineGetter)(int32_t, V*)) {
  if (m_pModule != nullptr) return (m_pModule->*moduleGetter)(code, out) != 0;
  return m_pEngine != nullptr && (m_pEngine->*engineGetter)(code, out);
}

// This and the next two methods only choose the member functions for their value type; the order
// of the steps is in setParameter.
void qelModulePanel::setParameterFloat(int32_t code, float value, bool notifyHost) {
  setParameter(code, value, notifyHost, &II_miscCoreAccess::setFloat, &II_miscNativeAccess::setFloat,
               &II_miscNativeAccess::sendAutomation);
}

void qelModulePanel::setParameterInt(int32_t code, int32_t value, bool notifyHost) {
  setParameter(code, value, notifyHost, &II_miscCoreAccess::setInt, &II_miscNativeAccess::setInt,
               &II_miscNativeAccess::sendAutomationInt);
}

void qelModulePanel::setParameterBool(int32_t code, bool value, bool notifyHost) {
  setParameter(code, value, notifyHost, &II_miscCoreAccess::setBool, &II_miscNativeAccess::setBool,
               &II_miscNativeAccess::sendAutomationBool);
}

// Text goes to the module alone: there is no engine fallback, and the host is not notified because
// the last argument is ignored.
void qelModulePanel::setParameterString(int32_t code, const wxString& text, bool) {
  m_iLastParameterCode = code;
  if (m_pModule != nullptr) m_pModule->setText(code, text.ToStdString(wxConvUTF8));
}

bool qelModulePanel::getParameterFloat(int32_t code, float* out) {
  return getParameter(code, out, &II_miscCoreAccess::getFloat, &II_miscNativeAccess::getFloat);
}

bool qelModulePanel::getParameterInt(int32_t code, int32_t* out) {
  return getParameter(code, out, &II_miscCoreAccess::getInt, &II_miscNativeAccess::getInt);
}

bool qelModulePanel::getParameterBool(int32_t code, bool* out) {
  return getParameter(code, out, &II_miscCoreAccess::getBool, &II_miscNativeAccess::getBool);
}

bool qelModulePanel::getParameterString(int32_t code, wxString* out) {
  if (m_pModule == nullptr || out == nullptr) return false;
  // The module writes into the caller's text as the other getters do: some modules (the
  // plug-in host, the tuners) answer 0 for a text they did write, and a code that is not
  // the module's leaves the text as the caller set it.
  std::string text = out->utf8_string();
  const int32_t answer = m_pModule->getText(code, &text);
  *out = wxString::FromUTF8(text);
  return answer != 0;
}

// Without a module the answer is 0 and the caller's buffer is left unwritten.
int32_t qelModulePanel::getParameterBuffer(int32_t code, float* dst, int32_t count) {
  if (m_pModule == nullptr) return 0;
  return m_pModule->getSamples(code, dst, count);
}

// Refresh and enabling.

void qelModulePanel::reflectPresetOnGUI(bool now) {
  if (!now) {
    // Any thread, the audio thread included: only a flag; the main GUI's timer runs it.
    m_bReflectPending = true;
    return;
  }
  // Cleared before the work, so that a request made by another thread while the panel refreshes is
  // kept for the next drain instead of being lost.
  m_bReflectPending = false;
  reflectNow();
}

void qelModulePanel::reflectNow() {
  // The face buttons follow the module's present state here, so a change made elsewhere, by a
  // loaded preset for example, shows on them too.
  if (m_pModule != nullptr && m_pEnableButton != nullptr) m_pEnableButton->setPressed(m_pModule->isActive(), false);
  if (m_pModule != nullptr && m_pMonoStereoButton != nullptr)
    m_pMonoStereoButton->setPressed(m_pModule->getChannels() == 2, false);
  // The derived panel's own controls come after the shared buttons.
  OnReflectPresetOnGUI();
}

// Runs what other threads have asked for and tells whether there was anything to do. It touches
// windows, so it belongs on the GUI thread.
bool qelModulePanel::drainPendingRequests() {
  bool ran = false;
  // The exchange reads and clears the flag in one step. Five requests before a drain cause one
  // run, and one that arrives during the run sets the flag again for the next drain.
  if (m_bEnablePending.exchange(false)) {
    OnModuleEnableChanged();
    ran = true;
  }
  if (m_bReflectPending.exchange(false)) {
    reflectNow();
    ran = true;
  }
  return ran;
}

void qelModulePanel::OnModuleEnableChanged() {
  // The engine's MIDI map may switch a module from outside the GUI thread: windows are
  // touched only here, so such a call leaves a flag for the timer instead.
  if (!wxIsMainThread()) {
    // Only the fact of a change is kept, not the new state; the later run asks the module whether
    // it is active at that time.
    m_bEnablePending = true;
    return;
  }
  doEnableDisableAllControls();
}

void qelModulePanel::doEnableDisableAllControls() {
  if (m_pModule == nullptr) return;
  const bool active = m_pModule->isActive();
  const wxWindowID enableId = XRCID("IDS_ENABLE_MODULE");
  for (wxWindow* child : GetChildren()) {
    // The enable button stays usable, otherwise a bypassed module could not be switched on again
    // from its panel.
    if (child->GetId() == enableId) continue;
    // IsThisEnabled gives the child's own flag and ignores a disabled parent. IsEnabled would
    // report false for each child while a modal dialog blocks the main window, and the comparison
    // would go wrong.
    if (child->IsThisEnabled() != active) child->Enable(active);
  }
}
