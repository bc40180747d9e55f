#pragma once

// The engine's program and bank exchange under test: a scripted file chooser and an
// engine whose bank 0 holds program 0 "Lead/Solo" (one gain module, mix 21), loaded.

#include "engine/preset/qelBankRecords.h"
#include "engine/qelFileChooser.h"
#include "engine/qelParamCodes.h"
#include "framework/qelMessage.h"
#include "qelPresetTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Answers each file choice from a queue (cancelled when empty) and records the requests.
class qelScriptedFileChooser : public qelFileChooser {
 public:
  qelScriptedFileChooser() { qelInstallFileChooser(this); }
  ~qelScriptedFileChooser() override { qelInstallFileChooser(nullptr); }
  std::string choose(qelGenericGUI*, Mode mode, const std::string& extension, const std::string& caption) override {
    const char* kind = mode == Mode::Save ? "save " : mode == Mode::Open ? "open " : "prefix ";
    requests.push_back(kind + extension + " " + caption);
    if (paths.empty()) return std::string();
    std::string p = paths.front();
    paths.pop_front();
    return p;
  }
  std::deque<std::string> paths;
  std::vector<std::string> requests;
};

inline std::vector<uint8_t> qelExchangeFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void qelExchangeWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program file, named "X", around chunk.
inline std::vector<uint8_t> qelExchangeProgramFile(const std::vector<uint8_t>& chunk) {
  qelProgramFileHead head{};
  head.version = QEL_PROGRAM_FILE_VERSION;
  head.name[3] = 'X';
  head.dataSize = static_cast<int32_t>(chunk.size());
  std::vector<uint8_t> out(sizeof head + chunk.size());
  std::memcpy(out.data(), &head, sizeof head);
  std::copy(chunk.begin(), chunk.end(), out.begin() + static_cast<std::ptrdiff_t>(sizeof head));
  return out;
}

template <typename Prec>
class qelExchangeFixture : public qelPresetEngineFixture<Prec> {
 protected:
  void SetUp() override {
    qelPresetEngineFixture<Prec>::SetUp();
    folder = qelTestMakeTempDir("exchange");
    this->build({kTestGainCore});
    this->engine->m_chain[0]->setFloat(qelParamCode::kMix, 21.0f);
    ASSERT_EQ(this->engine->savePresetToBank("Bank", 0, "Lead/Solo", -1), 0);
    ASSERT_TRUE(this->engine->setBank(0));
    this->engine->loadProgram(0);
  }
  std::string bankFile(int32_t id) const { return qelTestDataDir() + "/banks/" + std::to_string(id) + ".bank"; }
  // The boxes shown with the error style.
  std::vector<qelTestMessagePresenter::Box> errorBoxes() const {
    std::vector<qelTestMessagePresenter::Box> out;
    for (const auto& b : boxes.shown)
      if (b.style == kQelBoxOkError) out.push_back(b);
    return out;
  }
  qelScriptedFileChooser chooser;
  qelTestMessagePresenter boxes;
  std::string folder;
};
