/*
 * Answers what KeloNative asks of a product, with fixed values here and the module lists and the
 * chunk id test in the source file.
 */
#pragma once

// The engine the host creates: the product's identity and its module registry.

#include "engine/KeloNative.h"

template <typename T, int P>
class KeloNative_jyx : public KeloNative<T, P> {
 public:
  explicit KeloNative_jyx(qelHostCallback* host);
  ~KeloNative_jyx() override;

  bool isFaceTweakAllowed() override { return false; }
  std::string getProgramFileTag() override { return "Keloprogram"; }
  const char* getProductName() override { return "Tessaron Jyx"; }
  void OnPostCtor() override {}
  const char* getPresetChunkId() override { return "TQ2a"; }
  bool isPresetChunkId(const char* id) override;
  void LoadModuleCoreCategories() override;
  void LoadModuleCoreList() override;
};

// The constructor and the loaders are defined in the source file, so another pair of arguments
// would not link.
extern template class KeloNative_jyx<float, 0>;
extern template class KeloNative_jyx<double, 1>;
