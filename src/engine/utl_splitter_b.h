#pragma once

// Marks where branch B of the chain begins; otherwise the same as utl_splitter_a.

#include "engine/utl_splitter_a.h"

template <typename T, int P>
class utl_splitter_b : public utl_splitter_a<T, P> {
 public:
  explicit utl_splitter_b(II_miscEngineServices& engine) : utl_splitter_a<T, P>(engine) {}

  const char* getTypeName() override { return "utl_splitter_b"; }
  int32_t getChainRole() override { return QEL_CHAIN_ROLE_BRANCH_B; }
};
