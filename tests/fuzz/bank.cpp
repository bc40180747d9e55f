// Bank files ("<data>/banks/<id>.bank", imported banks): any file reads, lists and loads
// without harm; what the reader returns is what the list and loading a program show, and it
// survives a rewrite; an import takes what a bank keeps whole or writes nothing.
#include "engine/preset/qelBankRecordWalk.h"
#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int32_t kBank = 5;
std::unique_ptr<qelPresetManager> g_manager;

std::string record(int32_t index, const std::string& chunk, int32_t declaredSize) {
  qelProgramRecordHead head{};
  head.programIndex = index;
  head.name[3] = 'P';
  head.name[7] = static_cast<char>('0' + index % 10);
  head.dataSize = declaredSize;
  return qelFuzzBytesOf(head) + chunk;
}

std::string bankFile(int32_t version, const std::vector<std::string>& records) {
  qelBankHeader header{};
  header.version = version;
  header.bankId = kBank;
  header.name[3] = 'B';
  std::string bytes = qelFuzzBytesOf(header);
  for (const std::string& r : records) bytes += r;
  return bytes;
}

bool sameRecords(const std::vector<qelProgramRecord>& a, const std::vector<qelProgramRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i].head, &b[i].head, sizeof a[i].head) != 0 || a[i].data != b[i].data) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  const std::vector<std::string> chunks = qelFuzzPresetChunkSeeds();
  const std::string chunk = chunks.front();
  const auto size = static_cast<int32_t>(chunk.size());
  return {
      bankFile(QEL_BANK_VERSION, {record(0, chunk, size), record(3, chunks[1], static_cast<int32_t>(chunks[1].size()))}),
      bankFile(QEL_BANK_VERSION, {}),
      bankFile(1, {record(0, chunk, size)}),
      bankFile(QEL_BANK_VERSION, {record(0, chunk, size), record(1, chunk, size + 10)}),
      bankFile(QEL_BANK_VERSION, {record(0, chunk, -4), record(0, chunk, size)}),
      bankFile(QEL_BANK_VERSION, {record(2, std::string(), 0), record(2, chunk, size)}),
      bankFile(QEL_BANK_VERSION, {record(200, chunk, size)}),
      bankFile(QEL_BANK_VERSION, {record(0, chunk, size), std::string(2000, '\0')}),
      // Indices at the ends of the int range once made the neighbour search walk billions of slots.
      bankFile(QEL_BANK_VERSION, {record(INT32_MIN, chunk, size), record(INT32_MAX, chunk, size)}),
  };
}

void qelFuzzSetUp() {
  std::filesystem::create_directories(qelFuzzTempDir() + "/banks");
  g_manager = std::make_unique<qelPresetManager>(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelPresetManager& manager = *g_manager;
  const std::string path = qelFuzzWriteFile("banks/" + std::to_string(kBank) + ".bank", data, size);
  qelBankHeader header{};
  std::vector<qelProgramRecord> records;
  std::vector<std::string> passedOver;
  const bool read = manager.readBank(path, header, &records, &passedOver);

  manager.buildCache();
  manager.getCachedBankNames();
  const std::vector<qelNamedId> names = manager.getCachedPresetNames(kBank);
  for (const qelNamedId& n : names) manager.getPresetIDNextPrev(kBank, n.id, true);

  // The list shows the programs (and a cut record's name); loading a program finds the
  // first record of its number that holds data.
  const std::vector<qelBankRecordWalk::Kind> kinds = qelBankRecordWalk::kindsOf(records);
  size_t programs = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (kinds[i] != qelBankRecordWalk::Kind::Program) continue;
    ++programs;
    const qelProgramRecord& r = records[i];
    qelAlignedBuffer<uint8_t> content;
    qelProgramRecordHead head{};
    QEL_FUZZ_CHECK(manager.getPresetContent(kBank, r.head.programIndex, content, &head));
    QEL_FUZZ_CHECK(content.iLength == static_cast<int32_t>(r.data.size()));
    QEL_FUZZ_CHECK(std::memcmp(content.pData, r.data.data(), r.data.size()) == 0);
  }
  QEL_FUZZ_CHECK(names.size() >= programs && names.size() <= programs + 1);

  if (read) {
    const std::string copy = qelFuzzTempDir() + "/copy.bank";
    QEL_FUZZ_CHECK(manager.writeBank(copy, header, &records));
    qelBankHeader again{};
    std::vector<qelProgramRecord> reread;
    QEL_FUZZ_CHECK(manager.readBank(copy, again, &reread));
    QEL_FUZZ_CHECK(std::memcmp(&again, &header, sizeof header) == 0);
    QEL_FUZZ_CHECK(sameRecords(reread, records));
    // Nothing named as passed over: the records are the whole file, and a rewrite of them
    // gives it back byte for byte (else the store keeps the file aside before it rewrites).
    if (passedOver.empty()) {
      std::ifstream in(copy, std::ios::binary);
      const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      QEL_FUZZ_CHECK(written.size() == size && std::memcmp(written.data(), data, size) == 0);
    }
  }

  // The import takes the first free id, 0 here.
  const qelStoreResult result = manager.importBank(path);
  const int32_t imported = result.index;
  // A bank imported comes with a note only when records past the ones a bank keeps were left out.
  QEL_FUZZ_CHECK(imported < 0 || result.box.empty() || records.size() == static_cast<size_t>(QEL_PROGRAMS_PER_BANK));
  const std::string importedPath = manager.getBankFileName(0);
  if (imported < 0) {
    QEL_FUZZ_CHECK(!result.box.empty() && !std::filesystem::exists(importedPath));
  } else {
    // A bank read whole: the store's own reader finds the same programs in the copy.
    QEL_FUZZ_CHECK(read && imported == 0);
    qelBankHeader copied{};
    std::vector<qelProgramRecord> copiedRecords;
    QEL_FUZZ_CHECK(manager.readBank(importedPath, copied, &copiedRecords));
    QEL_FUZZ_CHECK(sameRecords(copiedRecords, records));
    std::filesystem::remove(importedPath);
  }
  return 0;
}
