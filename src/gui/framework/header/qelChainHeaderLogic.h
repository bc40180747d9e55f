#pragma once

// The chain header without its windows: levels and normalising, meter ticks, and the
// program and bank operations, all through the engine interface.

#include "engine/qelParamCodes.h"
#include "gui/framework/header/qelChainHeaderView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class II_miscNativeAccess;

class qelChainHeaderLogic {
 public:
  static constexpr int32_t kInputLevel = qelParamCode::kInputLevel;
  static constexpr int32_t kOutputLevel = qelParamCode::kOutputLevel;
  static constexpr int32_t kNormalizeTicks = 50;  // 100 ms ticks before the button lets go

  struct Meters {
    float input = 0.0f;
    float output = 0.0f;
    float dac = 0.0f;
    float lamp = 0.0f;
    // The engine's levelling moved INPUT or OUTPUT since the last tick: the knobs show
    // the levels again.
    bool levelsMoved = false;
  };
  struct Item {
    std::string name;
    int32_t id;
  };
  // A stored program and its bank, as the lists name them.
  struct Stored {
    int32_t bank;
    std::string bankName;
    int32_t program;
    std::string programName;
  };
  struct OptionsLook {
    int type;
    const char* tip;
  };

  qelChainHeaderLogic(II_miscNativeAccess& engine, qelChainHeaderView& view) : m_engine(engine), m_view(view) {}

  // Levels and normalising.
  void onNormalize(bool input, bool pressed);
  void onLevel(bool input, float value);
  // One 100 ms tick: the readings to show, and whether the levels moved; releases a
  // normalise button whose time is up.
  Meters meterTick();
  int32_t countdown(bool input) const { return input ? m_iInputCountdown : m_iOutputCountdown; }

  // Program and bank operations.
  void onProgramSelected();
  void onBankSelected();
  void onSaveProgram();
  void onNewProgram();
  void onSaveBank();
  // A confirmed new name in the program or bank list: stored as SAVE stores it, after a
  // question (No, the default key, keeps everything) when the rack differs from the
  // program it would be stored into. An empty name (or blanks) is refused, and said so.
  void onProgramRenamed();
  void onBankRenamed();
  void onNewBank();
  void onDeleteBank();
  void onExportBank();
  void onImportBank();
  void onExportProgram();
  void onImportProgram();
  void onDeleteProgram();
  void onClearPreset();

  // The lists' items as the preset manager caches them.
  std::vector<Item> bankItems();
  std::vector<Item> programItems();

  // The user guide to open: the language's own ("_esp", "_fr" before the extension) when
  // it exists, else the plain one.
  static std::string userGuidePath(const std::string& dataDir, const std::string& name, const std::string& language,
                                   const std::function<bool(const std::string&)>& exists);
  static OptionsLook optionsLook(bool is64BitDsp);
  // The questions before a bank or a stored program is deleted, naming it as the lists do;
  // the only bank (onlyBank) is emptied rather than deleted, and its question says so.
  static std::string deleteBankQuestion(int32_t bank, const std::string& name, bool onlyBank);
  static std::string deleteProgramQuestion(int32_t program, const std::string& name, int32_t bank);
  // The question before a rename stores a rack that differs from the stored program; name
  // is the new name of the program (or of the bank, bankRenamed).
  static std::string renameQuestion(const Stored& stored, bool bankRenamed, const std::string& name);
  // What the user is told when a rename to an empty name keeps the name the lists had.
  static std::string emptyNameWord(bool bank, int32_t id, const std::string& kept);

 private:
  int32_t bankToStoreInto(const qelListSelection& bank);
  // Stores the rack as a new program of the bank and opens its rename field.
  void storeNewProgram(const std::string& bankName, int32_t bank);
  // True when name is empty or blanks only: the lists would show it as nothing.
  static bool isBlank(const std::string& name);
  // A rename to a blank name: the lists show the stored names again and the user is told
  // that the bank (or program) id keeps its name; nothing is stored.
  void keepNameForBlank(bool bank, int32_t id);
  // True when a rename may store the rack into the program: it holds the rack already, or
  // the user said Yes; on No the lists show the stored names again.
  bool renameMayStore(int32_t bank, int32_t program, bool bankRenamed, const std::string& name);

  II_miscNativeAccess& m_engine;
  qelChainHeaderView& m_view;
  int32_t m_iInputCountdown = -1;   // ticks until the input button lets go; -1 idle
  int32_t m_iOutputCountdown = -1;
};
