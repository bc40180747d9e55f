// Export and import of programs and banks through the file chooser, and the bank
// image a plug-in host keeps in its own documents.

#include "engine/qelcGenericNative.h"

#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelEngineInstantiation.h"
#include "engine/qelFileChooser.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelShiftKey.h"
#include "framework/qelUtf32Field.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {
constexpr int32_t kStyleOk = 0x4;
constexpr int32_t kStyleOkError = 0x204;
constexpr int32_t kStyleYesNo = 0xA;
constexpr int32_t kAnswerNo = 0x8;
constexpr const char* kBankExtension = "bank";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string chooseFile(qelGenericGUI* parent, qelFileChooser::Mode mode, const std::string& extension,
                       const std::string& caption) {
  qelFileChooser* chooser = qelGetFileChooser();
  return chooser ? chooser->choose(parent, mode, extension, caption) : std::string();
}

std::string withExtension(const std::string& path, const std::string& extension) {
  std::filesystem::path p(path);
  p.replace_extension(extension);
  return p.string();
}

std::string caption(const char* format, int32_t id) {
  char text[128];
  std::snprintf(text, sizeof text, format, id);
  return text;
}
}  // namespace

template <typename T, int P>
bool qelcGenericNative<T, P>::exportProgram(const std::string& tag) {
  if (getCurrentProgramId() < 0 || getCurrentBank() < 0) {
    qelMessage(kStyleOk,
               "The export function saves the preset currently selected\nin the drop down list, and currently there "
               "is none.\nTo export the preset currently in your GUI,\nplease save it to a bank first.");
    return false;
  }
  const std::string path =
      chooseFile(getGUIWindow(), qelFileChooser::Mode::Save, tag,
                 caption("Exporting program ID %d...", getCurrentProgramId()));
  if (path.empty() || !m_pPresetManager) return false;
  m_pPresetManager->exportPreset(getCurrentBank(), getCurrentProgramId(), withExtension(path, tag));
  return true;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::importProgram(const std::string& tag) {
  const int32_t bank = getCurrentBank();
  if (!m_pPresetManager || !m_pPresetManager->isBankWritable(bank) || bank < 0) return -1;
  int32_t target = getCurrentProgramId();
  if (target >= 0) {
    const int32_t answer = qelMessage(kStyleYesNo,
                                      "Replace current preset?\n\nPress No to import preset into an empty "
                                      "position,\nor Yes to replace the current preset.");
    if (answer == kAnswerNo) target = -1;
  }
  const std::string path =
      chooseFile(getGUIWindow(), qelFileChooser::Mode::Open, tag,
                 caption("Importing program as new ID %d...", target));
  if (path.empty()) return -1;
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return -1;
  std::error_code ec;
  const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path, ec));
  qelProgramFileHead head{};
  if (ec || std::fread(&head, 1, sizeof head, f.get()) != sizeof head) return -1;
  if (head.version != QEL_PROGRAM_FILE_VERSION) {
    qelMessage(kStyleOkError, "Wrong file format version.");
    return -1;
  }
  // An empty chunk would reach the store as the removal of the target program.
  const int64_t length = head.dataSize;
  if (length <= 0 || length > fileBytes - static_cast<int64_t>(sizeof head)) {
    qelMessage(kStyleOkError, "File is corrupt.");
    return -1;
  }
  std::vector<uint8_t> chunk(static_cast<size_t>(length));
  if (std::fread(chunk.data(), 1, chunk.size(), f.get()) != chunk.size()) {
    qelMessage(kStyleOkError, "File is corrupt.");
    return -1;
  }
  std::string name;
  qelUtf32BufferToString(name, head.name, sizeof head.name);
  return m_pPresetManager->savePresetToBank(std::string(), bank, name, target, chunk.data(),
                                            static_cast<int32_t>(chunk.size()));
}

template <typename T, int P>
bool qelcGenericNative<T, P>::exportBank() {
  const bool shift = qelIsShiftKeyDown();
  if (getCurrentBank() < 0) {
    qelMessage(kStyleOk,
               "The export function saves the bank currently selected\nin the drop down list, and currently there is "
               "none.");
    return false;
  }
  const int32_t bank = getCurrentBank();
  const std::string path =
      chooseFile(getGUIWindow(), qelFileChooser::Mode::Save, kBankExtension,
                 caption("Exporting bank ID %d...", bank));
  if (path.empty() || !m_pPresetManager) return true;
  if (shift) {
    const std::string prefix = std::filesystem::path(path).replace_extension().string() + "_";
    m_pPresetManager->exportPresetsInBank(bank, prefix, getProgramFileTag());
  } else {
    m_pPresetManager->exportBank(bank, withExtension(path, kBankExtension));
  }
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::importBank() {
  const std::string path = chooseFile(getGUIWindow(), qelFileChooser::Mode::Open, kBankExtension, "Importing bank");
  if (!path.empty() && m_pPresetManager) setBank(m_pPresetManager->importBank(path));
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setBankData(const void* data, int32_t size) {
  Lock lock(m_lock);
  if (!data || size < static_cast<int32_t>(sizeof(qelBankHeader))) {
    QEL_LOG(QEL_LOG_ERROR, "setBank data is less than header of bank");
    return false;
  }
  int32_t version = 0;
  std::memcpy(&version, data, sizeof version);
  if (version != QEL_BANK_VERSION) {
    QEL_LOG(QEL_LOG_ERROR, "setBank data version (%d) is not current version (%d)", version, QEL_BANK_VERSION);
    return false;
  }
  // The banks stay as they are: a host's copy never replaces the user's files.
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getBankData(std::vector<uint8_t>& data) {
  Lock lock(m_lock);
  data.clear();
  qelAlignedBuffer<uint8_t> buffer;
  if (m_pPresetManager && m_pPresetManager->getBankFileData(getCurrentBank(), buffer) && buffer.iLength > 0) {
    data.assign(buffer.pData, buffer.pData + buffer.iLength);
  }
  return true;
}

QEL_ENGINE_MEMBER(bool, exportProgram, (const std::string&))
QEL_ENGINE_MEMBER(int32_t, importProgram, (const std::string&))
QEL_ENGINE_MEMBER(bool, exportBank, ())
QEL_ENGINE_MEMBER(bool, importBank, ())
QEL_ENGINE_MEMBER(bool, setBankData, (const void*, int32_t))
QEL_ENGINE_MEMBER(bool, getBankData, (std::vector<uint8_t>&))
