/*
 * Moves the option values between memory and the options file through the engine: open, one get or
 * put for each key, close. Loading and saving use the same five keys, so a key changed in one must
 * change in the other. Saving ends by loading the file into a second model, and the comparison
 * decides which message the user gets.
 */
#include "gui/framework/options/qelOptionsModel.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelRegularFile.h"

#include <algorithm>

void qelOptionsModel::load(II_miscNativeAccess& engine) {
  qelTextFile* file = engine.openOptionsFile(false);
  // A row count below 0 stretches to the screen as 0 does, and is shown so.
  m_iUnitHeight = std::max(0, engine.getOptionInt(file, "unit_height", 0));
  // Only an exact 1 switches automation on.
  m_bEnableAutomation = engine.getOptionInt(file, "enable automation", 1) == 1;
  m_bAutoSelectCabs = engine.getOptionBool(file, "auto select cabs", true);
  m_bQualityMode = engine.getOptionBool(file, "qualitymode", false);
  m_bLogOnce = engine.getOptionBool(file, "log once", false);
  engine.closeOptionsFile(file);
}

qelOptionsModel::SaveOutcome qelOptionsModel::save(II_miscNativeAccess& engine) const {
  qelTextFile* file = engine.openOptionsFile(true);
  engine.putOptionInt(file, "unit_height", m_iUnitHeight);
  engine.putOptionInt(file, "enable automation", m_bEnableAutomation ? 1 : 0);
  engine.putOptionBool(file, "auto select cabs", m_bAutoSelectCabs);
  engine.putOptionBool(file, "qualitymode", m_bQualityMode);
  engine.putOptionBool(file, "log once", m_bLogOnce);
  // The file has to be closed before the check below, which opens it again.
  engine.closeOptionsFile(file);
  // A write that did not reach the disk is reported whatever was changed.
  qelOptionsModel stored;
  stored.load(engine);
  // Loading raises a negative height to 0, so m_iUnitHeight must not be negative here: a model
  // holding -3 never equals what is read back and ends as Failed.
  if (!(stored == *this)) return SaveOutcome::Failed;
  // The note depends on the flag as saved, not on whether it was changed this time.
  return m_bLogOnce ? SaveOutcome::SavedWithLogNote : SaveOutcome::Saved;
}

std::string qelOptionsModel::messageFor(SaveOutcome outcome, const std::string& dataDir) {
  switch (outcome) {
    case SaveOutcome::Saved: return std::string();
    case SaveOutcome::SavedWithLogNote:
      return "The next time you start the program, it writes what it does during that run to this log file:\n\n" +
             dataDir + "/Session.htm\n\nOpen it in a web browser to see what happened when something went wrong.";
    case SaveOutcome::Failed: {
      const std::string path = dataDir + qelOptionsStore::kFileName;
      if (const qelRegularFile::Refusal there = qelRegularFile::whatIsAt(path); qelRegularFile::isNoFile(there))
        return "Could not properly save the options.ini file!\n" + qelRegularFile::refusalText(path, there) +
               "\n\nIt is left as it is, and the options are not kept while it is in the file's place.";
      return "Could not properly save the options.ini file!\nThis can indicate a file permission problem.\n\nPlease "
             "check that the data folder can be written:\n" +
             dataDir;
    }
  }
  // Reached only by a value outside the enumeration.
  return std::string();
}
