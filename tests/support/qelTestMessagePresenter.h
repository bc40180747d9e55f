#pragma once

// A scripted stand-in for the message dialog: answers boxes from a queue (0 when it is
// empty) and records what was shown. Installed while it lives.

#include "framework/qelMessage.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

class qelTestMessagePresenter : public qelMessagePresenter {
 public:
  struct Box {
    std::string text;
    std::string caption;
    int32_t style;
    bool showingDuringLoop;  // qelMessageIsShowing() inside the modal loop
  };

  qelTestMessagePresenter() : previous_(qelMessageSetPresenter(this)) {}
  ~qelTestMessagePresenter() override { qelMessageSetPresenter(previous_); }

  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
    shown.push_back({text, caption, style, qelMessageIsShowing()});
    if (answers.empty()) return 0;
    const int32_t a = answers.front();
    answers.pop_front();
    return a;
  }
  bool isTopLevelWindowOpen(qelWindowHandle w) override { return openWindows.count(w) != 0; }
  void hideAndDestroy(qelWindowHandle w) override {
    openWindows.erase(w);
    destroyed.push_back(w);
  }

  std::deque<int32_t> answers;
  std::vector<Box> shown;
  std::set<qelWindowHandle> openWindows;
  std::vector<qelWindowHandle> destroyed;

 private:
  qelMessagePresenter* previous_;
};
