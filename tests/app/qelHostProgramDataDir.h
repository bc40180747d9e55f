#pragma once

#include "app/audio/qelAudioHost.h"
#include "app/prefs/qelPref.h"
#include "platform/qelProduct.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestSkin.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What the real program needs in a fresh data directory to start in a test: a skin,
// the splash picture and the shipped preset keys of the source tree.
inline void qelPrepareProgramDataDir(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir + "/skins");
  qelWriteTestSkin(dataDir);
  std::filesystem::copy_file(std::string(QEL_SOURCE_DIR) + "/data/skins/splash.jpg", dataDir + "/skins/splash.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dataDir + "/options.ini") << "[options]\r\npreset keys folder = " << QEL_SOURCE_DIR
                                          << "/data/keys\r\n";
}

// The stored device choice of an earlier run (technology, devices, rate and the device
// list's fingerprint), so the program opens those devices without its dialog.
inline void qelStoreAudioChoice(const std::string& dataDir, int32_t tech, int32_t in, int32_t out, int32_t rate,
                                const std::string& digest) {
  qelPref prefs(dataDir + "/preferences.dat");
  prefs.setInt("audio tech", tech);
  prefs.setInt("audio device in", in);
  prefs.setInt("audio device out", out);
  prefs.setInt("audio samplerate", rate);
  prefs.setString("audio configuration md5", digest);
}

// The stored configuration of an earlier run with the test devices (qelAlsaTestDevices,
// which must exist by now) chosen, so no dialog opens, and what qelPrepareProgramDataDir
// puts in the folder. Fills in the device indexes and the device list's fingerprint.
inline void qelStoreTestDeviceChoice(const std::string& dataDir, int32_t& in, int32_t& out, std::string& digest) {
  ASSERT_EQ(Pa_Initialize(), paNoError);
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const std::string n = Pa_GetDeviceInfo(i)->name;
    if (n == qelAlsaTestDevices::kCaptureName) in = i;
    if (n == qelAlsaTestDevices::kPlaybackName) out = i;
  }
  digest = qelAudioHost::configurationDigest();
  Pa_Terminate();
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  qelStoreAudioChoice(dataDir, 8, in, out, qelAlsaTestDevices::kRate, digest);
  qelPrepareProgramDataDir(dataDir);
}

// Runs this test binary again, only the test the gtest filter names, with env as its whole
// environment, and waits for it: its exit status, 128 + the signal that ended it, or -1 when
// it could not be started.
inline int qelRunThisBinary(const std::string& gtestFilter, std::vector<std::string> env) {
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=" + gtestFilter;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The child process of a program test: the program's application runs in this process on
// the data directory its parent named in dataDirVariable, until it quits by itself.
inline void qelRunProgramAsChild(wxApp* app, const char* dataDirVariable) {
  setenv(qelProduct::kDataDirEnv, std::getenv(dataDirVariable), 1);
  wxApp::SetInstance(app);
  static char name[] = "tessaron-jyx";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  ASSERT_TRUE(wxEntryStart(argc, argv));
  ASSERT_TRUE(app->CallOnInit());
  app->OnRun();
}

// The end of that child, once the test has read what the program left in its application.
inline void qelEndProgramAsChild(wxApp* app) {
  app->OnExit();
  wxEntryCleanup();
}
