#pragma once

// A message presenter that records, for every box, whether another thread could take
// the given lock while the box was up (a box under the engine lock would stall audio).

#include "support/qelTestMessagePresenter.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class qelLockProbePresenter : public qelTestMessagePresenter {
 public:
  explicit qelLockProbePresenter(std::recursive_mutex* lock) : m_lock(lock) {}
  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
    bool free = false;
    std::thread([&] {
      if (m_lock->try_lock()) {
        free = true;
        m_lock->unlock();
      }
    }).join();
    lockFree.push_back(free);
    return qelTestMessagePresenter::showModal(text, caption, style);
  }
  std::vector<bool> lockFree;

 private:
  std::recursive_mutex* m_lock;
};
