// Program files imported into a bank ("*.Keloprogram"): any file is imported whole or
// refused leaving the bank file byte for byte, and an imported program loads as the
// current program.
#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelFileChooser.h"
#include "framework/qelMessage.h"
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"
#include "support/qelTestMessagePresenter.h"

#include <cstring>

namespace {

// Always chooses the harness's program file.
class FixedChooser : public qelFileChooser {
 public:
  std::string choose(qelGenericGUI*, Mode, const std::string&, const std::string&) override { return path; }
  std::string path;
};

FixedChooser g_chooser;
std::string g_bank;  // bank 0 as the engine made it; every run starts from it

std::string programFile(const std::string& chunk, int32_t version, int32_t declaredSize) {
  qelProgramFileHead head{};
  head.version = version;
  const char32_t name[] = U"Lead";
  for (size_t i = 0; i + 1 < std::size(name); ++i) head.name[4 * i + 3] = static_cast<char>(name[i]);
  head.dataSize = declaredSize;
  return qelFuzzBytesOf(head) + chunk;
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  std::vector<std::string> seeds;
  for (const std::string& chunk : qelFuzzPresetChunkSeeds()) {
    seeds.push_back(programFile(chunk, QEL_PROGRAM_FILE_VERSION, static_cast<int32_t>(chunk.size())));
  }
  const std::string chunk = seeds.empty() ? std::string() : seeds[0].substr(sizeof(qelProgramFileHead));
  seeds.push_back(programFile(chunk, 2, static_cast<int32_t>(chunk.size())));
  seeds.push_back(programFile(chunk, QEL_PROGRAM_FILE_VERSION, static_cast<int32_t>(chunk.size()) + 1));
  seeds.push_back(programFile(chunk, QEL_PROGRAM_FILE_VERSION, -1));
  seeds.push_back(programFile(std::string(), QEL_PROGRAM_FILE_VERSION, 0));
  // A module record that no longer deciphers.
  std::string flipped = chunk;
  if (!flipped.empty()) flipped.back() = static_cast<char>(flipped.back() ^ 0x5A);
  seeds.push_back(programFile(flipped, QEL_PROGRAM_FILE_VERSION, static_cast<int32_t>(flipped.size())));
  return seeds;
}

void qelFuzzSetUp() {
  qelFuzzEngine();
  g_bank = qelFuzzReadFile(qelFuzzEngine().getPresetManager()->getBankFileName(0));
  g_chooser.path = qelFuzzTempDir() + "/fuzz.Keloprogram";
  qelInstallFileChooser(&g_chooser);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelFuzzWriteFile("banks/0.bank", g_bank);
  qelFuzzEngine().getPresetManager()->buildCache();
  qelFuzzEngineType& engine = qelFuzzEngineForRun();
  qelFuzzWriteFile("fuzz.Keloprogram", data, size);
  qelTestMessagePresenter boxes;
  boxes.answers = {kQelAnswerYes};  // replace the current program
  const int32_t index = engine.importProgram("Keloprogram");
  qelPresetManager& manager = *engine.getPresetManager();
  if (index < 0) {
    QEL_FUZZ_CHECK(qelFuzzReadFile(manager.getBankFileName(0)) == g_bank);
    return 0;
  }
  // Stored as the file holds it, the declared size exactly.
  qelProgramFileHead head{};
  QEL_FUZZ_CHECK(size >= sizeof head);
  std::memcpy(&head, data, sizeof head);
  qelAlignedBuffer<uint8_t> stored;
  QEL_FUZZ_CHECK(manager.getPresetContent(0, index, stored));
  QEL_FUZZ_CHECK(stored.iLength == head.dataSize && size - sizeof head >= static_cast<size_t>(head.dataSize));
  QEL_FUZZ_CHECK(std::memcmp(stored.pData, data + sizeof head, static_cast<size_t>(head.dataSize)) == 0);
  engine.loadProgram(index);
  return 0;
}
