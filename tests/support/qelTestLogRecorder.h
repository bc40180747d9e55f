/*
 * Makes itself the log's writer on construction, after which rows arrive through writeRecord and
 * gather under a mutex. Searches run on a copy taken by rows(), so they hold no lock meanwhile.
 * Recorders that overlap must end in reverse order, since each puts back the state it found.
 */
#pragma once

// Switches logging on and collects every row while it lives; restores the previous
// writer, switch and threshold afterwards.

#include "framework/qelLog.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class qelTestLogRecorder : public qelLogWriter {
 public:
  struct Row {
    uint32_t level;
    std::string html;
  };

  qelTestLogRecorder()
      : previous_(qelLogSetWriter(this)), wasOn_(qelIsLogging()), threshold_(qelLogLevelThreshold()) {
    qelLogSetEnabled(true);
    qelLogSetLevelThreshold(UINT64_MAX);
  }
  ~qelTestLogRecorder() override {
    qelLogSetWriter(previous_);
    qelLogSetEnabled(wasOn_);
    qelLogSetLevelThreshold(threshold_);
  }

  void writeRecord(uint32_t level, const std::string& row) override {
    std::lock_guard<std::mutex> guard(lock_);
    rows_.push_back({level, row});
  }

  std::vector<Row> rows() const {
    std::lock_guard<std::mutex> guard(lock_);
    return rows_;
  }

  // The message cell of a row.
  static std::string messageOf(const std::string& html) {
    const std::string open = std::string(QEL_LOG_THIS_MARKER) + "\">";
    const size_t from = html.find(open);
    // Searching from the end keeps a message that itself contains a closing tag whole.
    const size_t to = html.rfind("</a>");
    // A row without the marker or a closing tag after it gives an empty string. With a 5-character
    // opening at 10 and the tag at 17, the 2 characters from 15 are returned.
    if (from == std::string::npos || to == std::string::npos || to < from + open.size()) return std::string();
    return html.substr(from + open.size(), to - from - open.size());
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Row& r : rows()) out.push_back(messageOf(r.html));
    return out;
  }

  // Records of that level whose row holds the text.
  int count(uint32_t level, const std::string& text) const {
    int n = 0;
    // Matches anywhere in the row, markup included, whereas hasMessage needs the whole message
    // cell to be equal.
    for (const Row& r : rows()) n += (r.level == level && r.html.find(text) != std::string::npos) ? 1 : 0;
    return n;
  }

  bool hasMessage(const std::string& text, uint32_t level) const {
    for (const Row& r : rows())
      if (r.level == level && messageOf(r.html) == text) return true;
    return false;
  }

 private:
  qelLogWriter* previous_;
  bool wasOn_;
  uint64_t threshold_;
  mutable std::mutex lock_;
  std::vector<Row> rows_;
};
