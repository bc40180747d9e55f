#pragma once

// A C stream that closes itself, and the one exact read of the readers of binary files
// (bank files, exported programs): every byte asked for arrives, or the read failed.

#include <cstddef>
#include <cstdio>
#include <memory>

struct qelStdioClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using qelStdioFile = std::unique_ptr<std::FILE, qelStdioClose>;

// True when all n bytes were read into dst.
bool qelReadExactly(std::FILE* f, void* dst, size_t n);
