#include "engine/preset/qelPresetChunkCheck.h"

#include "engine/preset/qelPresetChunkRecords.h"
#include "engine/preset/qelRSA.h"
#include "engine/qelParamMapEntry.h"
#include "framework/qelFormatted.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kHeaderBytes = static_cast<int64_t>(sizeof(qelPresetChunkHeader));
constexpr int64_t kMapEntryBytes = static_cast<int64_t>(sizeof(qelParamMapEntry));
constexpr int64_t kModuleHeadBytes = static_cast<int64_t>(sizeof(qelPresetModuleHead));

qelPresetChunkCheck::Result corrupt(std::string detail) {
  return {qelPresetChunkCheck::Verdict::Corrupt, std::move(detail)};
}

// A type name as the user may read it: the stored bytes up to the first NUL, others as '?'.
std::string printable(const char (&name)[32]) {
  std::string out(name, strnlen(name, sizeof name));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return out;
}

}  // namespace

qelPresetChunkCheck::Result qelPresetChunkCheck::check(const uint8_t* data, int64_t size, const Reader& reader) {
  if (!data || size < kHeaderBytes) return corrupt("The program data ends inside its header.");
  qelPresetChunkHeader header{};
  std::memcpy(&header, data, sizeof header);
  if (!reader.isChunkId || !reader.isChunkId(header.id) ||
      (header.version != QEL_PRESET_CHUNK_VERSION && header.version != QEL_PRESET_CHUNK_VERSION_11))
    return corrupt("The program data is not a preset.");
  if (header.mapEntryCount < 0 || header.mapEntryCount > (size - kHeaderBytes) / kMapEntryBytes)
    return corrupt("The parameter assignments run past the end of the program data.");
  std::shared_ptr<const qelRsaKey> key = reader.findKey ? reader.findKey(header.keyNumber) : nullptr;
  if (!key) {
    char text[192];
    std::snprintf(text, sizeof text,
                  "This program is outdated!\nTo load this preset you need to update the program.\n\n"
                  "Error message: Preset is using utility key %d.",
                  header.keyNumber);
    return {Verdict::Outdated, text};
  }
  // Loading drops an assignment it cannot place; one written by this program always places.
  for (int32_t i = 0; i < header.mapEntryCount; ++i) {
    qelParamMapEntry e;
    std::memcpy(&e, data + kHeaderBytes + int64_t{i} * kMapEntryBytes, sizeof e);
    if (e.iCode < 0 || e.iCode >= reader.parameterCodes || e.iModule < -1)
      return corrupt(qelFormatted("Parameter assignment %d is damaged.", i + 1));
  }

  qelRSA rsa;
  rsa.setPublicKey(key);
  const int64_t blockBytes = rsa.encipheredLength(1);
  const int64_t recordHeader = header.version == QEL_PRESET_CHUNK_VERSION ? 8 : 44;
  int64_t offset = kHeaderBytes + int64_t{header.mapEntryCount} * kMapEntryBytes;
  for (int32_t number = 1; offset < size; ++number) {
    if (size - offset < kModuleHeadBytes) return corrupt(qelFormatted("Module record %d is cut short.", number));
    qelPresetModuleHead head{};
    std::memcpy(&head, data + offset, sizeof head);
    const std::string name = printable(head.typeName);
    const int64_t length = head.cipherLength;
    if (length <= 0 || blockBytes <= 0 || length % blockBytes != 0)
      return corrupt(qelFormatted("Module record %d (\"%s\") has a damaged length.", number, name.c_str()));
    if (length > size - offset - kModuleHeadBytes)
      return corrupt(qelFormatted("Module record %d (\"%s\") runs past the end of the program data.", number, name.c_str()));
    // Every record deciphers, whatever its type: the cipher does not depend on it.
    const std::vector<uint8_t> plain = rsa.decipherBlocks(data + offset + kModuleHeadBytes, static_cast<int>(length));
    if (plain.empty()) return corrupt(qelFormatted("Module record %d (\"%s\") does not decipher.", number, name.c_str()));
    const auto plainBytes = static_cast<int64_t>(plain.size());
    if (plainBytes != head.plainLength || plainBytes < recordHeader)
      return corrupt(qelFormatted("Module record %d (\"%s\") is not as long as its head says.", number, name.c_str()));
    offset += kModuleHeadBytes + length;
  }
  return {};
}
