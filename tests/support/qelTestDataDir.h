#pragma once

#include <string>

// Every test runs with its own empty data directory, named by the
// data-directory override variable for the duration of the test.
// The path of the current test's directory:
std::string qelTestDataDir();

// A fresh empty temporary directory, removed with the test's data directory.
std::string qelTestMakeTempDir(const std::string& stem);
