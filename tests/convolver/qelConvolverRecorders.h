/*
 * Replaces the global log writer and message presenter with recorders while an object lives, so
 * that a test can read what was logged or shown. Each constructor installs the object and each
 * destructor puts the previous state back, so nested recorders have to end in reverse order.
 */
#pragma once

// Records what the convolver logs and shows, for the duration of one test.

#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class qelLogRecorder : public qelLogWriter {
 public:
  // Threshold and on state are read before the body changes them; otherwise the destructor would
  // restore the recorder's own settings.
  qelLogRecorder() : m_previousThreshold(qelLogLevelThreshold()), m_bWasOn(qelIsLogging()) {
    m_previous = qelLogSetWriter(this);
    qelLogSetLevelThreshold(UINT64_MAX);
    qelLogSetEnabled(true);
  }
  ~qelLogRecorder() override {
    qelLogSetEnabled(m_bWasOn);
    qelLogSetLevelThreshold(m_previousThreshold);
    qelLogSetWriter(m_previous);
  }
  void writeRecord(uint32_t, const std::string& row) override { rows.push_back(row); }

  // Counts rows that contain the text, so a row with two matches adds one.
  int32_t count(const std::string& text) const {
    int32_t n = 0;
    for (const std::string& r : rows) n += r.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::vector<std::string> rows;

 private:
  qelLogWriter* m_previous;
  uint64_t m_previousThreshold;
  bool m_bWasOn;
};

class qelMessageRecorder : public qelMessagePresenter {
 public:
  qelMessageRecorder() { m_previous = qelMessageSetPresenter(this); }
  ~qelMessageRecorder() override { qelMessageSetPresenter(m_previous); }
  // Returns at once without a window, so the calling code continues as if the user had answered.
  int32_t showModal(const std::string& text, const std::string&, int32_t) override {
    texts.push_back(text);
    return 4;  // OK
  }
  bool isTopLevelWindowOpen(qelWindowHandle) override { return false; }
  void hideAndDestroy(qelWindowHandle) override {}

  std::vector<std::string> texts;

 private:
  qelMessagePresenter* m_previous;
};
