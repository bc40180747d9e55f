#pragma once

// Builds the engine's main GUI. The engine sits below the GUI layers and cannot name
// their window classes: the host installs one factory at start-up, tests install a
// recorder or the real one. All calls come from the GUI thread, outside the engine lock.

class II_miscCoreAccess;
class II_miscNativeAccess;
class qelGenericGUI;
class wxWindow;

class II_miscMainGuiFactory {
 public:
  virtual ~II_miscMainGuiFactory() = default;

  // Constructs the product's main GUI for the engine inside parent; creates no window yet.
  virtual qelGenericGUI* createMainGUI(II_miscNativeAccess& engine, wxWindow* parent) = 0;
  // Creates the GUI's window and builds its column at once; false when that failed.
  virtual bool setUpMainGUI(qelGenericGUI* gui) = 0;
  // Deletes the main GUI with every panel in it.
  virtual void destroyMainGUI(qelGenericGUI* gui) = 0;
  // Repaints the whole main GUI.
  virtual void refreshMainGUI(qelGenericGUI* gui) = 0;
  // Shows the Tweak dialog of the module modally and returns when it closed.
  virtual void runModuleTweak(II_miscCoreAccess& module) = 0;
};

// Installs the process-wide factory (null removes it); returns the previous one.
II_miscMainGuiFactory* qelInstallMainGuiFactory(II_miscMainGuiFactory* factory);

// The installed factory, or null.
II_miscMainGuiFactory* qelGetMainGuiFactory();
