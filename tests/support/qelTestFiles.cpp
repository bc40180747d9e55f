/*
 * Moves whole files between disk and a string in binary mode, each stream closing its file before
 * the function returns.
 */
#include "support/qelTestFiles.h"

#include <fstream>
#include <iterator>

std::string qelTestReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void qelTestWriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
