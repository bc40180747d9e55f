#include "gui/framework/header/qelChainHeaderLogic.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/preset/qelShownProgram.h"

#include <algorithm>
#include <cctype>

void qelChainHeaderLogic::onNormalize(bool input, bool pressed) {
  int32_t& count = input ? m_iInputCountdown : m_iOutputCountdown;
  if (pressed) {
    // The level is measured afresh for every press.
    if (input) m_engine.resetInputPeak();
    else m_engine.resetOutputPeak();
    count = kNormalizeTicks;
  } else {
    count = -1;
  }
  if (input) m_engine.setNormalizeInput(pressed);
  else m_engine.setNormalizeOutput(pressed);
}

void qelChainHeaderLogic::onLevel(bool input, float value) {
  m_engine.setFloat(input ? kInputLevel : kOutputLevel, value);
  // A hand on the knob ends normalising.
  if (m_view.isNormalizePressed(input)) m_view.releaseNormalizeButton(input);
}

qelChainHeaderLogic::Meters qelChainHeaderLogic::meterTick() {
  Meters m;
  m.input = m_engine.getInputLevelDb();
  m.output = m_engine.getOutputLevelDb();
  m.dac = m_engine.getDacLevelDb();
  m.lamp = m_engine.getLimitLamp();
  for (bool input : {true, false}) {
    if ((input ? m_iInputCountdown : m_iOutputCountdown) == 0) m_view.releaseNormalizeButton(input);
    int32_t& count = input ? m_iInputCountdown : m_iOutputCountdown;
    count = std::max(count - 1, -1);
  }
  // Read after a release, so that a level the last levelled block set is shown too.
  m.levelsMoved = m_engine.takeLevelsChanged();
  return m;
}

void qelChainHeaderLogic::onProgramSelected() {
  const qelListSelection p = m_view.programSelection();
  if (!p.selected) return;
  m_engine.loadProgram(p.value);
  // The list shows the program now current: the one chosen, the one before when a listed
  // program cannot be read, none when the number holds no program.
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onBankSelected() {
  const qelListSelection b = m_view.bankSelection();
  if (b.exists && b.selected) m_engine.setBank(b.value);
}

int32_t qelChainHeaderLogic::bankToStoreInto(const qelListSelection& b) {
  // With no bank shown the engine's own current bank, -1 when there is none: the engine
  // then makes a bank and shows it, so nothing is stored in a bank the lists do not show.
  return b.selected ? b.value : m_engine.getCurrentBank();
}

void qelChainHeaderLogic::onSaveProgram() {
  const qelListSelection b = m_view.bankSelection();
  if (!b.exists) return;
  const qelListSelection p = m_view.programSelection();
  if (!p.selected) {
    onNewProgram();
    return;
  }
  m_engine.savePresetToBank(b.text, bankToStoreInto(b), p.text, p.value);
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onNewProgram() {
  const qelListSelection b = m_view.bankSelection();
  if (!b.exists) return;
  storeNewProgram(b.text, bankToStoreInto(b));
}

void qelChainHeaderLogic::storeNewProgram(const std::string& bankName, int32_t bank) {
  const int32_t id = m_engine.savePresetToBank(bankName, bank, "New program", -1);
  m_view.refillProgramLists();
  if (id >= 0) m_view.selectProgramAndEdit(id);
}

void qelChainHeaderLogic::onSaveBank() {
  const qelListSelection p = m_view.programSelection();
  // Without a selected program the list reports id 0: saving would overwrite program 0.
  if (!p.selected) {
    onNewProgram();
    return;
  }
  const qelListSelection b = m_view.bankSelection();
  m_engine.savePresetToBank(b.text, bankToStoreInto(b), p.text, p.value);
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onProgramRenamed() {
  const qelListSelection b = m_view.bankSelection();
  const qelListSelection p = m_view.programSelection();
  if (p.selected && isBlank(p.text)) {
    keepNameForBlank(false, p.value);
    return;
  }
  if (b.exists && p.selected && !renameMayStore(bankToStoreInto(b), p.value, false, p.text)) return;
  onSaveProgram();
}

void qelChainHeaderLogic::onBankRenamed() {
  const qelListSelection b = m_view.bankSelection();
  const qelListSelection p = m_view.programSelection();
  if (b.selected && isBlank(b.text)) {
    keepNameForBlank(true, b.value);
    return;
  }
  if (p.selected && !renameMayStore(bankToStoreInto(b), p.value, true, b.text)) return;
  onSaveBank();
}

bool qelChainHeaderLogic::isBlank(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

void qelChainHeaderLogic::keepNameForBlank(bool bank, int32_t id) {
  // A name the lists would show as nothing is refused in both fields: the program or bank
  // keeps its name, nothing is stored, and the user is told.
  std::string kept;
  for (const Item& item : bank ? bankItems() : programItems())
    if (item.id == id) kept = item.name;
  m_view.refillProgramLists();
  m_view.tellNameKept(emptyNameWord(bank, id, kept));
}

bool qelChainHeaderLogic::renameMayStore(int32_t bank, int32_t program, bool bankRenamed, const std::string& name) {
  // A rename stores the rack into the shown program, as SAVE does; settings stored there
  // that the rack does not hold are replaced only on Yes.
  std::vector<uint8_t> rack;
  if (bank < 0 || program < 0 || (m_engine.getPreset(rack) && qelShownProgram::holds(m_engine, bank, program, rack)))
    return true;
  std::string bankName;
  for (const Item& item : bankItems())
    if (item.id == bank) bankName = item.name;
  std::string programName;
  for (const Item& item : programItems())
    if (item.id == program) programName = item.name;
  const Stored stored{bank, bankName, program, programName};
  if (m_view.confirm(renameQuestion(stored, bankRenamed, name))) return true;
  // The lists show the stored names again.
  m_view.refillProgramLists();
  return false;
}

void qelChainHeaderLogic::onNewBank() {
  const int32_t made = m_engine.newBank();
  m_view.refillProgramLists();
  // Without a new bank the field would open on the bank shown before, and its name
  // confirmed would store the chain there.
  if (made < 0) return;
  // The offered name confirmed as it stands stores the chain, as a typed one does; the bank
  // then holds a program and is named as a bank made for one is ("Bank 3"), not "Empty bank".
  if (m_view.editSelectedBank()) storeNewProgram(qelPresetManager::numberedBankName(made), made);
}

void qelChainHeaderLogic::onDeleteBank() {
  // Only a bank the list shows is deleted: with none shown there is nothing to delete.
  const qelListSelection b = m_view.bankSelection();
  if ((b.exists && !b.selected) || m_engine.getCurrentBank() < 0) {
    m_view.tellNoBankToDelete();
    return;
  }
  const int32_t bank = m_engine.getCurrentBank();
  qelPresetManager* manager = m_engine.getPresetManager();
  const bool onlyBank = manager != nullptr && manager->isOnlyBank(bank);
  if (!m_view.confirm(deleteBankQuestion(bank, b.text, onlyBank))) return;
  m_engine.deleteBank(std::string());
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onExportBank() { m_engine.exportBank(); }

void qelChainHeaderLogic::onImportBank() {
  m_engine.importBank();
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onExportProgram() { m_engine.exportProgram(m_engine.getProgramFileTag()); }

void qelChainHeaderLogic::onImportProgram() {
  const int32_t id = m_engine.importProgram(m_engine.getProgramFileTag());
  if (id == -1) return;
  // Loaded first, so that the lists show the imported program and SAVE stores into it.
  m_engine.loadProgram(id);
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onDeleteProgram() {
  // A stored program is gone for good: the key asks first. With none shown it only
  // empties the rack, as CLEAR does.
  const int32_t bank = m_engine.getCurrentBank();
  const int32_t program = m_engine.getCurrentProgramId();
  if (bank >= 0 && program >= 0) {
    const qelListSelection p = m_view.programSelection();
    const std::string name = p.selected && p.value == program ? p.text : std::string();
    if (!m_view.confirm(deleteProgramQuestion(program, name, bank))) return;
  }
  m_engine.resetProgram(false);
  m_view.refillProgramLists();
}

void qelChainHeaderLogic::onClearPreset() {
  m_engine.resetProgram(true);
  m_view.refillProgramLists();
}

std::vector<qelChainHeaderLogic::Item> qelChainHeaderLogic::bankItems() {
  std::vector<Item> out;
  if (qelPresetManager* manager = m_engine.getPresetManager())
    for (const qelNamedId& n : manager->getCachedBankNames()) out.push_back({n.name, n.id});
  return out;
}

std::vector<qelChainHeaderLogic::Item> qelChainHeaderLogic::programItems() {
  std::vector<Item> out;
  if (qelPresetManager* manager = m_engine.getPresetManager())
    for (const qelNamedId& n : manager->getCachedPresetNames(m_engine.getCurrentBank())) out.push_back({n.name, n.id});
  return out;
}

std::string qelChainHeaderLogic::userGuidePath(const std::string& dataDir, const std::string& name,
                                               const std::string& language,
                                               const std::function<bool(const std::string&)>& exists) {
  std::string suffix;
  if (language.rfind("es", 0) == 0) suffix = "_esp";
  else if (language.rfind("fr", 0) == 0) suffix = "_fr";
  const std::string plain = dataDir + "/" + name;
  if (suffix.empty()) return plain;
  const size_t dot = name.rfind('.');
  const std::string local = dot == std::string::npos
                                ? dataDir + "/" + name + suffix
                                : dataDir + "/" + name.substr(0, dot) + suffix + name.substr(dot);
  return exists(local) ? local : plain;
}

qelChainHeaderLogic::OptionsLook qelChainHeaderLogic::optionsLook(bool is64BitDsp) {
  if (is64BitDsp)
    return {96,
            "Program options.\n\nCurrent processing engine: Mix down quality\n(CPU usage may be too great for Live "
            "usage.)"};
  return {88, "Program options.\n\nCurrent processing engine: Real-time"};
}

std::string qelChainHeaderLogic::deleteBankQuestion(int32_t bank, const std::string& name, bool onlyBank) {
  const std::string named = "bank " + std::to_string(bank) + " \"" + name + "\"";
  // The last bank is not removed: Yes empties it, and the question says so.
  if (onlyBank)
    return "Delete every program of " + named + " from disk?\nIt is the only bank: it stays, empty, named \"" +
           qelPresetManager::kEmptyBankName + "\".\nThis cannot be undone.";
  return "Delete " + named + " from disk?\nThis cannot be undone.";
}

std::string qelChainHeaderLogic::deleteProgramQuestion(int32_t program, const std::string& name, int32_t bank) {
  return "Delete program " + std::to_string(program) + " \"" + name + "\" from bank " + std::to_string(bank) +
         "?\nThis cannot be undone.";
}

std::string qelChainHeaderLogic::emptyNameWord(bool bank, int32_t id, const std::string& kept) {
  return std::string("A name cannot be empty: ") + (bank ? "bank " : "program ") + std::to_string(id) +
         " keeps its name \"" + kept + "\". Nothing was stored.";
}

std::string qelChainHeaderLogic::renameQuestion(const Stored& stored, bool bankRenamed, const std::string& name) {
  const std::string program = "program " + std::to_string(stored.program) + " \"" + stored.programName + "\"";
  const std::string what = bankRenamed ? "bank " + std::to_string(stored.bank) + " \"" + stored.bankName + "\""
                                       : program + " of bank " + std::to_string(stored.bank);
  const std::string into = bankRenamed ? program + " of the bank" : "the program";
  return "Rename " + what + " to \"" + name + "\"?\n\nA rename stores the rack into " + into +
         ", as SAVE does. The rack differs from the stored program: its settings would be replaced by the rack's.";
}
