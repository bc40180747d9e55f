#pragma once

// Fixtures of the cabinet and reverb tests: an engine stand-in that records the
// messages modules post (and whether its lock was held then), impulse files written
// by the test, and a data folder that is the test's own.

#include "framework/II_miscEngineServices.h"
#include "framework/qelAppPaths.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

class qelCabinetTestEngine : public II_miscEngineServices {
 public:
  explicit qelCabinetTestEngine(float rate = 48000.0f) : m_rate(rate) {}
  void lockEngine() override {
    m_lock.lock();
    ++m_depth;
  }
  void unlockEngine() override {
    --m_depth;
    m_lock.unlock();
  }
  void doSkipProcessing(bool, bool) override {}
  void dontSkipProcessing() override {}
  float getInternalSampleRate() override { return m_rate; }
  void holdMessages() override { ++m_holds; }
  void releaseMessages() override {
    if (--m_holds > 0) return;
    for (const std::string& text : m_held) shown.push_back({text, m_depth > 0});
    m_held.clear();
  }
  void postMessage(int32_t, const std::string& text) override {
    if (m_holds > 0) m_held.push_back(text);
    else shown.push_back({text, m_depth > 0});
  }

  struct Shown {
    std::string text;
    bool underLock;
  };
  std::vector<Shown> shown;
  float m_rate;

 private:
  std::recursive_mutex m_lock;
  int32_t m_depth = 0;
  int32_t m_holds = 0;
  std::vector<std::string> m_held;
};

// Writes a float wave file (interleaved samples) at path, creating its folders.
inline void qelWriteTestImpulse(const std::string& path, const std::vector<float>& samples, int32_t channels,
                                int32_t rate) {
  wxFileName::Mkdir(wxFileName(wxString::FromUTF8(path.c_str())).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  qelmmFileHandling file(wxString::FromUTF8(path.c_str()), qelContainerKind::kRiff, true);
  ASSERT_TRUE(file.writeFloatWave(samples.data(), static_cast<int32_t>(samples.size()) / channels, channels, rate));
  ASSERT_TRUE(file.close());
}

// Files in dir that open but are no impulse, each for a cause the user is told first:
// "zero.wav" (empty), "short.wav" (5 bytes), "header.wav" (the outer header only) and
// "noise.wav" (random bytes).
inline void qelWriteUnusableImpulses(const std::string& dir) {
  qelTestWriteFile(dir + "/zero.wav", "");
  qelTestWriteFile(dir + "/short.wav", "RIFF\x04");
  qelTestWriteFile(dir + "/header.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
  std::string noise(400, '\0');
  std::mt19937 random(3);
  for (char& c : noise) c = static_cast<char>(random());
  noise[0] = 'n';  // never the start of a kind the reader names
  qelTestWriteFile(dir + "/noise.wav", noise);
}

// The test's data folder is the program's data directory.
class qelCabinetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
  }
  void TearDown() override { qelResetAppPaths(); }
  static std::string impulsePath(const std::string& name) { return qelTestDataDir() + "/impulses/" + name; }
};
