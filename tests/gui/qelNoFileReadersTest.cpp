// The window's readers of files with something that is no file in a file's place (a named
// pipe, a folder, a device): skin images (and the ".aeg" form) and module parameter files
// return at once, read nothing and leave the thing where it is.
#include "gui/framework/panel/qelModuleParamFile.h"
#include "gui/skin/qelBitmap.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(NoFileReaders, SkinImagesAndModuleSettingsThatAreNoFileAreNotRead) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> reads;  // true when the reader took it as a file
  } readers[] = {
      {"splash.jpg", [](const std::string& p) { return qelBitmap(wxString::FromUTF8(p), wxBITMAP_TYPE_ANY).isUsable(); }},
      {"knob.aeg", [](const std::string& p) { return qelBitmap(wxString::FromUTF8(p), wxBITMAP_TYPE_ANY).isUsable(); }},
      {"mine.test_gain",
       [](const std::string& p) {
         std::vector<uint8_t> record;
         int64_t length = 0;
         return qelModuleParamFile::load(p, 16, record, length) != qelModuleParamFile::Load::CannotOpen;
       }},
  };
  for (const auto& reader : readers) {
    for (const qelNoFileRow& row : kQelNoFiles) {
      SCOPED_TRACE(std::string(reader.name) + ", " + row.name);
      const std::string path = qelTestDataDir() + "/" + reader.name;
      ASSERT_TRUE(qelMakeNoFile(path, row.kind));
      qelPipeWatch watch(path);
      EXPECT_FALSE(reader.reads(path));
      EXPECT_FALSE(watch.waited()) << "the reader waited on the pipe";
      EXPECT_TRUE(qelNoFileStays(path, row.kind));
    }
  }
}

}  // namespace
