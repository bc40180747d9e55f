#pragma once

// A failed impulse load is shown once per file: the same file failing again at the next
// preparation (a stream restart, a reloaded chain) brings no new box. A load the user asks
// for, or one that succeeds, starts afresh.

#include "framework/II_miscEngineServices.h"
#include "framework/qelMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class qelImpulseReport {
 public:
  // Posts the texts to the engine unless path failed last time and was shown then.
  void failed(II_miscEngineServices& engine, const std::string& path, const std::vector<std::string>& texts) {
    if (m_bReported && path == m_sPath) return;
    m_bReported = true;
    m_sPath = path;
    for (const std::string& text : texts) engine.postMessage(kQelBoxOkError, text);
  }
  void forget() { m_bReported = false; }

 private:
  bool m_bReported = false;
  std::string m_sPath;
};
