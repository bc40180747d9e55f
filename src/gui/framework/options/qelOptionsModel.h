#pragma once

// The program-wide options of the options dialog, read and written through the
// engine's options access ("options.ini"). The dialog only mirrors these values.

#include <cstdint>
#include <string>

class II_miscNativeAccess;

class qelOptionsModel {
 public:
  enum class SaveOutcome { Saved, SavedWithLogNote, Failed };

  // Reads every option (missing keys give their defaults); the file is not created.
  void load(II_miscNativeAccess& engine);
  // Writes every option, creating the file, then reads them back.
  SaveOutcome save(II_miscNativeAccess& engine) const;
  // What the user is told after a save; empty when nothing is shown. A failed save names
  // what stands in the file's place when it is no file (a folder, a named pipe, a device),
  // in the opener's words. Asks the file system.
  static std::string messageFor(SaveOutcome outcome, const std::string& dataDir);
  bool operator==(const qelOptionsModel&) const = default;

  int32_t m_iUnitHeight = 0;  // "unit_height": module rows, 0 = stretch to the screen
  bool m_bEnableAutomation = true;
  bool m_bAutoSelectCabs = true;
  bool m_bQualityMode = false;  // mix down (64-bit engine) from the next start
  bool m_bLogOnce = false;
};
