#pragma once

// A test over every module type (qelSuiteModuleTypes) with the repository's data folder as
// the program's: the models' built-in reverbs and the shipped impulses load, so every rule
// such a test holds covers their paths too. A module that reports a missing file answers a
// box no one sees instead of blocking the run.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelAppPaths.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

class qelEveryTypeTest : public ::testing::TestWithParam<MODULE_CORE_INFO> {
 protected:
  void SetUp() override {
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
  }
  void TearDown() override { qelResetAppPaths(); }
  qelTestMessagePresenter boxes;
};
