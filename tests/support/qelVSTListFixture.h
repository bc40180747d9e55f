#pragma once

// A test data directory holding a plug-in list: the data directory is set for the test
// and forgotten afterwards.

#include "framework/qelAppPaths.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>

class qelVSTListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = qelTestMakeTempDir("vstdata");
    std::filesystem::create_directories(base + "/data");
    qelSetInstallationDir(base);
    qelSetDataDir("data");
  }
  void TearDown() override { qelResetAppPaths(); }

  // Writes the list file with these entries.
  static void storeList(const std::vector<VSTpluginEntry>& entries) {
    qelVSTPluginList list(qelDataDir());
    list.m_aPlugins = entries;
    ASSERT_TRUE(list.writePluginList());
  }
};
