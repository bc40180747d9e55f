// The Load dialog of the convolution panels offers plain and encoded impulses alike.

#include "gui/panels/qelStandardPanelDialogs.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

TEST(StandardPanelDialogs, ImpulseFilterShowsWavAndEwavFiles) {
  const wxString wildcard = qelStandardPanelDialogs::kImpulseWildcard;
  // A wxWidgets wildcard is a description, a bar, then patterns parted by semicolons. Matching
  // starts after the bar, since the description also mentions file patterns.
  const wxString patterns = wildcard.AfterFirst('|');
  auto shown = [&](const wxString& name) {
    for (const wxString& p : wxStringTokenize(patterns, ";"))
      if (wxMatchWild(p, name, false)) return true;
    return false;
  };
  struct Row {
    const char* name;
    bool shown;
  };
  // A pattern has to match the whole name, so "cab.ewav.bak" stays hidden although it contains
  // ".ewav".
  for (const Row& row : {Row{"Default 4x12.ewav", true}, Row{"room.wav", true}, Row{"notes.txt", false},
                         Row{"cab.ewav.bak", false}}) {
    EXPECT_EQ(shown(row.name), row.shown) << row.name;
  }
  EXPECT_TRUE(wildcard.BeforeFirst('|').Contains("*.ewav"));
}
