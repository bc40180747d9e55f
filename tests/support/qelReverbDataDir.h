/*
 * Writes the impulse as a mono 44.1 kHz float wave into a fresh temporary folder, then points the
 * application paths there.
 */
#pragma once

// A data folder that holds one generated built-in reverb impulse, "reverbs/<name>",
// installed as the program's data folder while it lives.

#include "framework/qelAppPaths.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class qelReverbDataDir {
 public:
  qelReverbDataDir(const char* tag, const std::string& name, const std::vector<float>& impulse) {
    const std::string base = qelTestMakeTempDir(tag);
    const std::filesystem::path file = std::filesystem::path(base + "/data/reverbs") / name;
    // Built from the file's parent, so a name with subfolders works too.
    std::filesystem::create_directories(file.parent_path());
    qelmmFileHandling f(wxString::FromUTF8(file.string()), qelContainerKind::kRiff, true);
    // EXPECT, because ASSERT returns and a constructor cannot; after a failure the paths are still
    // installed.
    EXPECT_TRUE(f.writeFloatWave(impulse.data(), static_cast<int32_t>(impulse.size()), 1, 44100));
    EXPECT_TRUE(f.close());
    qelSetInstallationDir(base);
    qelSetDataDir("data");
  }
  // Resets the paths only; the folder goes when the test ends.
  ~qelReverbDataDir() { qelResetAppPaths(); }
  qelReverbDataDir(const qelReverbDataDir&) = delete;
  qelReverbDataDir& operator=(const qelReverbDataDir&) = delete;
};
