/*
 * Prepares the process for a harness: a private temporary directory for its files, a log that
 * drops its records, then the harness's own qelFuzzSetUp. libFuzzer calls LLVMFuzzerInitialize
 * once, before the first input. With "--seeds" and a folder the program writes its seeds there and
 * ends without fuzzing. The file helpers work in the temporary directory, so they need that
 * initialisation to have run.
 */
#include "support/qelFuzzTarget.h"

#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "platform/qelProduct.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string g_tempDir;

// Formats every record (outside text goes through the log's escaping) and drops it.
class DiscardingLog : public qelLogWriter {
 public:
  void writeRecord(uint32_t, const std::string&) override {}
};

void removeTempDir() {
  std::error_code ec;
  // Runs at exit, so file errors go to ec, which is ignored, instead of being thrown.
  if (!g_tempDir.empty()) std::filesystem::remove_all(g_tempDir, ec);
}

void makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qel-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X in place, which is why it gets the string's own buffer and tmpl
  // holds the real name afterwards.
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  g_tempDir = tmpl;
  std::atexit(removeTempDir);
}

void writeSeeds(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::vector<std::string> seeds = qelFuzzSeeds();
  for (size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    // Index 7 gives "/seed-007"; the leading slash joins it to the folder.
    std::snprintf(name, sizeof name, "/seed-%03zu", i);
    std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
    out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    // A failed open leaves the stream in its fail state, so this one test covers opening and
    // writing.
    if (!out) {
      std::fprintf(stderr, "Could not write %s%s\n", folder.c_str(), name);
      std::exit(1);
    }
  }
  std::printf("%zu seeds in %s\n", seeds.size(), folder.c_str());
}

}  // namespace

const std::string& qelFuzzTempDir() { return g_tempDir; }

std::string qelFuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = g_tempDir + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

std::string qelFuzzWriteFile(const std::string& name, const std::string& bytes) {
  return qelFuzzWriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string qelFuzzReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void qelFuzzCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  // libFuzzer treats the abort as a crash and keeps the input that led to it.
  std::abort();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  makeTempDir();
  setenv(qelProduct::kDataDirEnv, g_tempDir.c_str(), 1);
  qelResetAppPaths();
  qelSetInstallationDir(g_tempDir);
  qelSetDataDir("");

  // Static, because the log goes on using the writer after this function returns.
  static DiscardingLog log;
  qelLogSetWriter(&log);
  qelLogSetEnabled(true);
  qelLogSetLevelThreshold(UINT64_MAX);

  // Comes before the seed branch, so qelFuzzSeeds can rely on what the harness set up.
  qelFuzzSetUp();
  if (*argc == 3 && std::strcmp((*argv)[1], "--seeds") == 0) {
    writeSeeds((*argv)[2]);
    std::exit(0);
  }
  return 0;
}
