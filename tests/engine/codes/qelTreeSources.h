#pragma once

// The tree's own C++ sources (.h and .cpp) below top folders of the source tree, for the
// tests that scan them, sorted by their path.

#include <string>
#include <vector>

struct qelTreeSource {
  std::string relative;  // the path from the tree's top: "src/framework/qelMessage.h"
  std::string text;
};

std::vector<qelTreeSource> qelTreeSources(const std::vector<std::string>& tops);
