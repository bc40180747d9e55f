#pragma once

// The rules of dragging a module panel: where a drag may start, when a drop deletes
// the module, and which chain index a drop on another panel moves it to.

#include <cstdint>

class qelDragRules {
 public:
  static constexpr int32_t kLeftZone = 32;    // x below this starts a drag
  static constexpr int32_t kRightZone = 718;  // x above this starts a drag
  static constexpr int32_t kDeleteMargin = 10;

  enum class Target { Module, Filler, Header };

  // A press at x starts a drag on the panel of a module with this chain role.
  static bool startsDrag(int32_t x, int32_t chainRole);
  // The pointer is far enough beside the dragged panel (width panelWidth) to delete it.
  static bool deletesOnDrop(int32_t x, int32_t panelWidth);
  // The chain index a module at `from` moves to when dropped on the target: a module's
  // own index (one further on a splitter approached from below), the end for a filler,
  // the front for the chain header.
  static int32_t dropIndex(int32_t from, Target target, int32_t targetIndex, int32_t targetRole, int32_t moduleCount);
};
