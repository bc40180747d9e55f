#pragma once

// The committed bit fingerprints shared by the fingerprint tests: an FNV-1a hash over the
// bytes of every value rendered, and a file of "name hash" lines that a run compares
// with, or rewrites whole when QEL_WRITE_FINGERPRINTS=1 is set.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// FNV-1a 64 over the bytes of every value added.
class qelFingerprintHash {
 public:
  template <typename T>
  void add(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) m_h = (m_h ^ c) * 1099511628211ull;
  }
  template <typename T>
  void add(const std::vector<T>& v) {
    for (T x : v) add(x);
  }
  uint64_t value() const { return m_h; }

 private:
  uint64_t m_h = 1469598103934665603ull;
};

using qelFingerprintRenderer = std::function<uint64_t()>;

inline std::map<std::string, uint64_t> qelReadFingerprints(const std::string& file) {
  std::map<std::string, uint64_t> stored;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hex;
    if (fields >> name >> hex) stored[name] = std::strtoull(hex.c_str(), nullptr, 16);
  }
  return stored;
}

// Renders every case, then writes the header (comment lines) and one line per case in a
// file beside the given one, and puts it in the given one's place only once every case has
// rendered and the whole file is written: a render that throws leaves the committed file
// as it was. The failure in words, empty when the file was replaced.
inline std::string qelWriteFingerprints(const std::string& file, const std::string& header,
                                        const std::map<std::string, qelFingerprintRenderer>& cases) {
  std::string text = header;
  for (const auto& [name, render] : cases) {
    uint64_t hash = 0;
    try {
      hash = render();
    } catch (const std::exception& e) {
      return name + " did not render (" + e.what() + "); " + file + " is left as it was";
    } catch (...) {
      return name + " did not render; " + file + " is left as it was";
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    text += name + ' ' + hex + '\n';
  }
  const std::string written = file + ".new";
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::remove(written.c_str());
      return "could not write " + written + "; " + file + " is left as it was";
    }
  }
  if (std::rename(written.c_str(), file.c_str()) != 0) {
    std::remove(written.c_str());
    return "could not put " + written + " in the place of " + file;
  }
  return {};
}

// Renders every case and compares it with the file; with QEL_WRITE_FINGERPRINTS=1 writes
// the file anew instead (qelWriteFingerprints), and skips the test.
inline void qelExpectCommittedFingerprints(const std::string& file, const std::string& header,
                                           const std::map<std::string, qelFingerprintRenderer>& cases) {
  if (const char* write = std::getenv("QEL_WRITE_FINGERPRINTS"); write && *write == '1') {
    const std::string failure = qelWriteFingerprints(file, header, cases);
    ASSERT_TRUE(failure.empty()) << failure;
    GTEST_SKIP() << "fingerprints written to " << file;
  }
  const std::map<std::string, uint64_t> stored = qelReadFingerprints(file);
  ASSERT_FALSE(stored.empty()) << "no fingerprints in " << file;
  for (const auto& [name, render] : cases) {
    const auto found = stored.find(name);
    if (found == stored.end()) {
      ADD_FAILURE() << name << " has no committed fingerprint";
      continue;
    }
    EXPECT_EQ(render(), found->second) << name << " renders different bits";
  }
  for (const auto& [name, hash] : stored) EXPECT_TRUE(cases.count(name)) << name << " is no longer rendered";
}
