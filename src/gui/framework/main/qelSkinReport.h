#pragma once

#include <string>

// What the user hears of a skin that does not load. Without its layout file (the shipped
// data folder missing) every panel and picture fails after it; that is one fault, told in
// one box, and the parts that fail with it only go to the session log. GUI thread.
class qelSkinReport {
 public:
  // The layout file did not load from path: one box, the first time only.
  static void layoutsMissing(const std::string& path);
  // The layouts loaded (a rebuilt GUI that finds them): later faults are told again.
  static void layoutsLoaded();
  // A part of the skin failed: the box, unless it follows from missing layouts.
  static void partMissing(const std::string& text);
};
