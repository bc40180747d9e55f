#pragma once

// The product's engine: its user-interface hooks and its stock parameter table.

#include "engine/qelcGenericNative.h"

template <typename T, int P>
class KeloNative : public qelcGenericNative<T, P> {
 public:
  static constexpr int32_t kGuiWidth = 750;
  static constexpr int32_t kModuleRowPixels = 64;

  explicit KeloNative(qelHostCallback* host);
  ~KeloNative() override;

  qelGuiSize getGUISize() override;
  bool isFaceTweakAllowed() override { return true; }
  int32_t openModuleTweak(II_miscCoreAccess* module) override;
  std::string getCreditsLibraries() override;
  std::string getCreditsThanks() override;
  std::string getUserGuideName() override { return "userguide.pdf"; }
  // Opens the about box over the parent through the host; nothing without a user interface.
  int32_t OnOpenAbout(wxWindow* parent) override;
  const char* getProductName() override = 0;
  void OnPostCtor() override = 0;
  // Builds the product's main GUI through the installed factory; null without one.
  qelGenericGUI* OnCreateGUI(wxWindow* parent) override;
  void OnDestroyGUI() override;
  void OnRefreshGUI() override;
  void repaintChainHeader() override;
  int32_t refreshChainHeader(int32_t arg) override;
  bool OnHasModuleChain() override { return true; }
  void LoadModuleCoreCategories() override {}
  void LoadModuleCoreList() override {}

  // Fills the stock parameter table and the list of automatable codes.
  void buildStockParameterTable();
};

extern template class KeloNative<float, 0>;
extern template class KeloNative<double, 1>;
