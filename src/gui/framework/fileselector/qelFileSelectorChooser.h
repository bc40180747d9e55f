#pragma once

// The engine's program and bank files are chosen in the program's own file selector,
// below the user's home directory, over the engine's window.

#include "engine/qelFileChooser.h"

class qelFileSelectorChooser : public qelFileChooser {
 public:
  std::string choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                     const std::string& caption) override;
};
