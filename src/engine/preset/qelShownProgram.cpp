/*
 * Saves the shown bank and program numbers and, at the next start, shows them again only if the
 * stored program still matches the restored chain. The numbers alone prove nothing, since the
 * program may have changed since; holds therefore compares the content.
 */
#include "engine/preset/qelShownProgram.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelLog.h"

#include <algorithm>

void qelShownProgram::remember(II_miscNativeAccess& engine) {
  qelTextFile* file = qelOptionsStore::open(true);
  // Kept with every write of the chain, every few seconds while the user plays: both in one
  // write, and none while the file holds them as they are.
  qelOptionsStore::putInts(file, {{kBankKey, engine.getCurrentBank()}, {kProgramKey, engine.getCurrentProgramId()}});
  qelOptionsStore::close(file);
}

void qelShownProgram::restore(II_miscNativeAccess& engine, const std::vector<uint8_t>& chain) {
  qelTextFile* file = qelOptionsStore::open(false);
  // The fallback -1 means none, and holds rejects it before it asks the preset manager.
  const int32_t bank = qelOptionsStore::getSignedInt(file, kBankKey, -1);
  const int32_t program = qelOptionsStore::getSignedInt(file, kProgramKey, -1);
  qelOptionsStore::close(file);
  const bool shown = holds(engine, bank, program, chain);
  if (shown)
    QEL_LOG(QEL_LOG_STATUS, "Showing program %d of bank %d again: it holds the chain that plays", program, bank);
  else if (bank >= 0 && program >= 0)
    QEL_LOG(QEL_LOG_STATUS, "Program %d of bank %d no longer holds the chain that plays: none is shown", program,
            bank);
  // Both numbers fall back to -1 together, so the engine never gets a bank without its program.
  engine.showProgram(shown ? bank : -1, shown ? program : -1);
}

bool qelShownProgram::holds(II_miscNativeAccess& engine, int32_t bank, int32_t program,
                            const std::vector<uint8_t>& chain) {
  qelPresetManager* manager = engine.getPresetManager();
  qelAlignedBuffer<uint8_t> stored;
  // The order matters: the manager is checked before it is used, and the sizes are compared before
  // the bytes, because std::equal takes its length from chain and would read past a shorter stored
  // program.
  return bank >= 0 && program >= 0 && !chain.empty() && manager != nullptr &&
         manager->getPresetContent(bank, program, stored, nullptr) &&
         static_cast<size_t>(stored.iLength) == chain.size() && std::equal(chain.begin(), chain.end(), stored.pData);
}
