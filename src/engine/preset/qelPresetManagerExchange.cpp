// Export and import of banks and programs: the exchange side of qelPresetManager.
#include "engine/preset/qelPresetManager.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// The whole file, or false when it cannot be read in full.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > INT32_MAX) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), size);
  return in.gcount() == size;
}

}  // namespace

std::string qelPresetManager::safeFileNameComponent(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
      out += '_';
    else
      out += static_cast<char>(c);
  }
  size_t dots = 0;
  while (dots < out.size() && out[dots] == '.') ++dots;
  out.replace(0, dots, std::string(dots, '_'));
  return out.empty() ? "_" : out;
}

bool qelPresetManager::exportBank(int32_t bankId, const std::string& destination) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportBank");
  std::vector<uint8_t> bytes;
  if (!readWholeFile(getBankFileName(bankId), bytes)) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read bank %d for export", bankId);
    return false;
  }
  return qelAtomicFile::writeWhole(destination, bytes.data(), bytes.size());
}

bool qelPresetManager::exportPresetsInBank(int32_t bankId, const std::string& prefix, const std::string& extension) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportPresetsInBank");
  for (const auto& program : getCachedPresetNames(bankId)) {
    char index[16];
    std::snprintf(index, sizeof index, "%02d", program.id);
    // The name is the only part from a stored file: it may not leave the chosen folder.
    const std::string file = prefix + index + "_" + safeFileNameComponent(program.name) + "." + extension;
    exportPreset(bankId, program.id, file);
  }
  return true;
}

bool qelPresetManager::exportPreset(int32_t bankId, int32_t programIndex, const std::string& destination) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportPreset");
  qelAlignedBuffer<uint8_t> data;
  qelProgramRecordHead head{};
  if (!getPresetContent(bankId, programIndex, data, &head) || data.iLength != head.dataSize) return false;
  qelProgramFileHead file{};
  file.version = QEL_PROGRAM_FILE_VERSION;
  std::memcpy(file.name, head.name, sizeof file.name);
  file.dataSize = head.dataSize;
  qelAtomicFile out(destination);
  return out.write(&file, sizeof file) && out.write(data.pData, static_cast<size_t>(data.iLength)) && out.commit();
}

int32_t qelPresetManager::importBank(const std::string& source) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::importBank");
  int32_t id = -1;
  for (int32_t i = std::max(0, m_iFirstWritableBank); i < QEL_BANK_COUNT && id < 0; ++i)
    if (!bankFileExists(i)) id = i;
  if (id < 0) return -1;
  qelBankHeader header{};
  std::vector<qelProgramRecord> records;
  if (!readBank(source, header, &records)) return -1;
  header.bankId = id;
  const std::string path = getBankFileName(id);
  const std::string folder = path.substr(0, path.rfind('/'));
  mkdir(folder.c_str(), 0777);
  const bool written = writeBank(path, header, &records);
  buildCache();
  return written ? id : -1;
}

bool qelPresetManager::getBankFileData(int32_t bankId, qelAlignedBuffer<uint8_t>& data) {
  data.release();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(getBankFileName(bankId), bytes) || bytes.empty()) return false;
  data.allocate(static_cast<int32_t>(bytes.size()));
  std::memcpy(data.pData, bytes.data(), bytes.size());
  return data.iLength > 0;
}

namespace {
qelPresetManager* g_pPresetManager = nullptr;
int g_iPresetManagerRefs = 0;
}  // namespace

qelPresetManager* createPresetManager(int32_t firstWritableBankId) {
  std::lock_guard<std::recursive_mutex> guard(qelPresetManager::globalLock());
  QEL_SCOPE("createPresetManager");
  if (g_pPresetManager) {
    QEL_LOG(QEL_LOG_STATUS, "Returning existing manager");
  } else {
    QEL_LOG(QEL_LOG_STATUS, "Creating new manager");
    g_pPresetManager = new qelPresetManager(firstWritableBankId);
  }
  ++g_iPresetManagerRefs;
  return g_pPresetManager;
}

void releasePresetManager(qelPresetManager*) {
  std::lock_guard<std::recursive_mutex> guard(qelPresetManager::globalLock());
  if (g_iPresetManagerRefs <= 0) return;
  if (--g_iPresetManagerRefs == 0) {
    QEL_LOG(QEL_LOG_STATUS, "Deleting preset manager");
    delete g_pPresetManager;
    g_pPresetManager = nullptr;
  }
}
