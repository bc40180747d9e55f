// The device dialog's note names the file the damaged preferences were kept under, says
// when a file kept at an earlier start stays beside it, and says when the file could not
// be kept and is therefore not replaced.
#include "app/audio/qelDeviceChoiceNote.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceChoiceNote, NamesTheFileTheDamagedPreferencesWereKeptUnder) {
  const std::string file = "/data/preferences.dat";
  const std::string ask = "Please select a device for audio input and output.\n"
                          "The audio choices stored before could not be read: the file that holds them is damaged";
  const struct {
    const char* name;
    std::string keptAs;
    std::string note;
  } rows[] = {
      {"the first name", file + ".unreadable", ask + ". It is kept as\n/data/preferences.dat.unreadable\n "},
      {"beside one kept before", file + ".unreadable.2",
       ask + ". It is kept as\n/data/preferences.dat.unreadable.2\n(a preferences file kept there before stays as it "
             "was)\n "},
      {"not kept", "",
       ask + ":\n/data/preferences.dat\nIt could not be kept aside, so it is not replaced: the choices made now are "
             "not kept for the next start.\n "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    qelDeviceChoiceNote::Why why;
    why.preferencesDamaged = true;
    why.preferencesPath = file;
    why.keptAs = row.keptAs;
    EXPECT_EQ(qelDeviceChoiceNote::compose(why), row.note);
  }
}

}  // namespace
