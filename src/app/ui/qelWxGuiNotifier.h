#pragma once

#include "framework/qelGuiNotifier.h"

class qelFormatWrapper;
class qelGenericGUI;

// Turns the engine's requests into work for the engine's main GUI, queued for the GUI
// thread; requests that arrive while no main GUI exists are dropped.
class qelWxGuiNotifier : public qelGuiNotifier {
 public:
  explicit qelWxGuiNotifier(qelFormatWrapper& wrapper) : m_wrapper(wrapper) {}
  void requestModuleRefresh() override;
  void rebuildModulePanelsNow() override;
  void requestDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) override;
  void requestChainHeaderRefresh() override;
  void repaintChainHeader() override;
  bool offerMidiToLearner(int32_t status, int32_t data1, int32_t data2) override;
  bool isMidiLearnerOpen() override;
  int32_t openMidiMap(wxWindow* parent, int32_t module, int32_t parameter) override;
  int32_t screenHeight() override;
  int32_t verticalScrollBarWidth() override;
  // The about box is a splash window that never shows its parent and closes after a minute.
  void openAboutBox(wxWindow* parent, const std::vector<std::string>& lines) override;

 private:
  // The current engine's main GUI, or null.
  qelGenericGUI* mainGUI();

  qelFormatWrapper& m_wrapper;
};
