// "preferences.dat", the standalone host's device choices: any file loads, answers the
// host's keys, takes or refuses any key, and what was loaded and changed survives a
// save and a reload.
#include "app/prefs/qelPref.h"
#include "support/qelFuzzTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kIntKeys[] = {"audio tech", "audio device in", "audio device out", "audio processing chunk",
                                "audio samplerate", "audio buffer multiplier"};
const char* const kMd5Key = "audio configuration md5";
constexpr size_t kMaxKeyBytes = 300;

std::string prefsFile() {
  const std::string path = qelFuzzTempDir() + "/seed.dat";
  std::remove(path.c_str());
  {
    qelPref p(path);
    p.addInt("audio tech", "Technology", "", 8, 0, 0, 100, QEL_PREF_PERSISTENT, "");
    p.addInt("audio samplerate", "", "", 48000, 0, 32000, 96000, QEL_PREF_PERSISTENT, "");
    p.addString(kMd5Key, "", "", "0123456789abcdef", 0, QEL_PREF_PERSISTENT, "");
  }
  std::string bytes = qelFuzzReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  constexpr size_t kFirstRecord = 12;
  const std::string good = prefsFile();
  std::string wrongType = good;
  wrongType[kFirstRecord + offsetof(qelPrefRecordHead, type)] = QEL_PREF_TYPE_TEXT;  // an integer's size
  std::string memoryOnly = good;
  memoryOnly[kFirstRecord + offsetof(qelPrefRecordHead, persistence)] = QEL_PREF_MEMORY_ONLY;
  std::string wrongVersion = good;
  wrongVersion[8] = 5;
  return {good, wrongType, memoryOnly, wrongVersion, good.substr(0, 2000), std::string(qelPref::kTag, 8),
          good + std::string(64, 'k'), good + "\xF4\x90\x80\x80key\xC0"};
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qelFuzzWriteFile("preferences.dat", data, size);
  size_t records = 0;
  {
    qelPref prefs(path);
    for (const char* key : kIntKeys) prefs.getInt(key, -1);
    prefs.getString(kMd5Key, "");
    // The input's last bytes as a key of the caller's: keys that do not fit a record are refused.
    const size_t keyLength = std::min<size_t>(size, kMaxKeyBytes);
    const std::string key(reinterpret_cast<const char*>(data + size - keyLength), keyLength);
    prefs.setString(key, "k");
    prefs.setInt(key, 1);
    prefs.setInt("audio samplerate", 44100);
    prefs.setString(kMd5Key, "fuzz");
    QEL_FUZZ_CHECK(prefs.save());
    records = prefs.recordCount();
  }
  qelPref reloaded(path);
  QEL_FUZZ_CHECK(reloaded.recordCount() == records);
  QEL_FUZZ_CHECK(reloaded.getString(kMd5Key, "") == "fuzz");
  // A file not read whole is kept aside at the save; without this each run would keep one
  // more, and once every kept name is taken the save rightly refuses to replace the file.
  std::error_code ec;
  std::filesystem::remove(path + ".unreadable", ec);
  return 0;
}
