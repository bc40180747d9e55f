#pragma once

#include <string>

// Whole-file access for test fixtures: what a test wrote, or what the code under test left on disk.

// The file's bytes; empty when it cannot be read.
std::string qelTestReadFile(const std::string& path);

// Replaces the file with exactly these bytes.
void qelTestWriteFile(const std::string& path, const std::string& bytes);
