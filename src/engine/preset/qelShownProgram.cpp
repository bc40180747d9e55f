#include "engine/preset/qelShownProgram.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelLog.h"

#include <algorithm>

void qelShownProgram::remember(II_miscNativeAccess& engine) {
  qelTextFile* file = qelOptionsStore::open(true);
  qelOptionsStore::putInt(file, kBankKey, engine.getCurrentBank());
  qelOptionsStore::putInt(file, kProgramKey, engine.getCurrentProgramId());
  qelOptionsStore::close(file);
}

void qelShownProgram::restore(II_miscNativeAccess& engine, const std::vector<uint8_t>& chain) {
  qelTextFile* file = qelOptionsStore::open(false);
  const int32_t bank = qelOptionsStore::getInt(file, kBankKey, -1);
  const int32_t program = qelOptionsStore::getInt(file, kProgramKey, -1);
  qelOptionsStore::close(file);
  qelAlignedBuffer<uint8_t> stored;
  qelPresetManager* manager = engine.getPresetManager();
  // The program as it is stored now: a save, a deletion or an edit of the chain after the
  // last save makes it another chain than the one that plays.
  const bool holds = bank >= 0 && program >= 0 && !chain.empty() && manager != nullptr &&
                     manager->getPresetContent(bank, program, stored, nullptr) &&
                     static_cast<size_t>(stored.iLength) == chain.size() &&
                     std::equal(chain.begin(), chain.end(), stored.pData);
  if (holds)
    QEL_LOG(QEL_LOG_STATUS, "Showing program %d of bank %d again: it holds the chain that plays", program, bank);
  else if (bank >= 0 && program >= 0)
    QEL_LOG(QEL_LOG_STATUS, "Program %d of bank %d no longer holds the chain that plays: none is shown", program,
            bank);
  engine.showProgram(holds ? bank : -1, holds ? program : -1);
}
