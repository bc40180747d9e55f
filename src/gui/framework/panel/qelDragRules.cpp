/*
 * Decides drags and drops by plain arithmetic on positions and chain indices, without any state.
 */
#include "gui/framework/panel/qelDragRules.h"

bool qelDragRules::startsDrag(int32_t x, int32_t chainRole) {
  return (x < kLeftZone || x > kRightZone) && chainRole == 0;
}

bool qelDragRules::deletesOnDrop(int32_t x, int32_t panelWidth) {
  return x < -kDeleteMargin || x > panelWidth + kDeleteMargin;
}

int32_t qelDragRules::dropIndex(int32_t from, Target target, int32_t targetIndex, int32_t targetRole,
                                int32_t moduleCount) {
  switch (target) {
    case Target::Module:
      // With a splitter at index 2, a module from 5 goes to 3, while one from 1 goes to 2.
      if ((targetRole == 1 || targetRole == 2) && from > targetIndex) return targetIndex + 1;
      return targetIndex;
    case Target::Filler:
      return moduleCount - 1;
    case Target::Header:
      return 0;
  }
  return from;
}
