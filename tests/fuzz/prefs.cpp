// "preferences.dat", the standalone host's device choices: any file loads, answers the
// host's keys, and what was loaded and changed survives a save and a reload.
#include "app/prefs/qelPref.h"
#include "support/qelFuzzTarget.h"

#include <cstdio>

namespace {

const char* const kIntKeys[] = {"audio tech", "audio device in", "audio device out", "audio processing chunk",
                                "audio samplerate", "audio buffer multiplier"};
const char* const kMd5Key = "audio configuration md5";

std::string prefsFile(int variant) {
  const std::string path = qelFuzzTempDir() + "/seed.dat";
  std::remove(path.c_str());
  {
    qelPref p(path);
    p.addInt("audio tech", "Technology", "", 8, 0, 0, 100, QEL_PREF_PERSISTENT, "");
    p.addInt("audio samplerate", "", "", 48000, 0, 32000, 96000, QEL_PREF_PERSISTENT, "");
    p.addString(kMd5Key, "", "", "0123456789abcdef", 0, QEL_PREF_PERSISTENT, "");
    if (variant == 1) p.addInt("temporary", "", "", 1, 0, 0, 1, QEL_PREF_MEMORY_ONLY, "");
  }
  std::string bytes = qelFuzzReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  std::string wrongType = prefsFile(0);
  wrongType[12 + 1544] = 7;  // the first record (an integer) claims to be text
  std::string wrongVersion = prefsFile(0);
  wrongVersion[8] = 5;
  return {prefsFile(0), prefsFile(1), wrongType, wrongVersion, prefsFile(0).substr(0, 2000),
          std::string(qelPref::kTag, 8)};
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qelFuzzWriteFile("preferences.dat", data, size);
  size_t records = 0;
  {
    qelPref prefs(path);
    for (const char* key : kIntKeys) prefs.getInt(key, -1);
    prefs.getString(kMd5Key, "");
    prefs.setInt("audio samplerate", 44100);
    prefs.setString(kMd5Key, "fuzz");
    QEL_FUZZ_CHECK(prefs.save());
    records = prefs.recordCount();
  }
  qelPref reloaded(path);
  QEL_FUZZ_CHECK(reloaded.recordCount() == records);
  QEL_FUZZ_CHECK(reloaded.getString(kMd5Key, "") == "fuzz");
  return 0;
}
