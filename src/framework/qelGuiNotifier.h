#pragma once

// What the engine asks of the user interface. The host installs one notifier at
// start-up that turns each request into an event for its GUI thread; tests install a
// recorder. Every request returns at once and may come from inside the engine lock,
// so none of them may rebuild windows synchronously. While no main window exists the
// host's notifier drops the requests.

#include <cstdint>
#include <string>
#include <vector>

class II_miscCoreAccess;
class wxWindow;

class qelGuiNotifier {
 public:
  virtual ~qelGuiNotifier() = default;

  // "IDS_ASYNC_REFRESH_MODULES": rebuild the column of module panels later.
  virtual void requestModuleRefresh() = 0;
  // Rebuilds the column of module panels at once (GUI thread only; the module
  // benchmark needs panels for the modules it has just added).
  virtual void rebuildModulePanelsNow() = 0;
  // "IDS_LOAD_DEFAULT_CABINET": put a cabinet convolver behind `module`, loaded with `impulse`.
  virtual void requestDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) = 0;
  // The chain header shows the engine's levels again (its reflectPresetOnGUI(false)).
  virtual void requestChainHeaderRefresh() = 0;
  // The chain header repaints its bank and program lists.
  virtual void repaintChainHeader() = 0;
  // Offers a MIDI message to the MIDI map dialog; called only while it is open.
  // True when it took it.
  virtual bool offerMidiToLearner(int32_t status, int32_t data1, int32_t data2) = 0;
  // True while the MIDI map dialog is open: then every message goes to it alone.
  virtual bool isMidiLearnerOpen() { return false; }
  // Runs the MIDI map dialog over the parent for one parameter of a chain module, or
  // for the whole map with (-1, -1); GUI thread, outside the engine lock. 1 when it ran.
  virtual int32_t openMidiMap(wxWindow* parent, int32_t module, int32_t parameter) {
    (void)parent;
    (void)module;
    (void)parameter;
    return 0;
  }
  // Height of the screen in pixels; 0 when no display is known.
  virtual int32_t screenHeight() = 0;
  // Width of the system's vertical scroll bar in pixels.
  virtual int32_t verticalScrollBarWidth() = 0;
  // Opens the about box over the parent with these lines, at once; it closes itself.
  // GUI thread, outside the engine lock. Nothing where no about box exists.
  virtual void openAboutBox(wxWindow* parent, const std::vector<std::string>& lines) {
    (void)parent;
    (void)lines;
  }
};

// The process-wide notifier; null while no user interface exists.
void qelInstallGuiNotifier(qelGuiNotifier* notifier);
qelGuiNotifier* qelGetGuiNotifier();
