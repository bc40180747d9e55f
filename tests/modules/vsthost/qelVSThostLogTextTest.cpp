// What the plug-in host logs of a library's name: the name as text, whatever characters it
// holds. The log escapes outside text once, where it writes the row, so a name with markup
// characters reaches the session log as what it is, and no line escapes it a second time.

#include "framework/qelLog.h"
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

namespace {

TEST(VSTHostLogText, ALibraryNameWithMarkupIsLoggedAsTextOnce) {
  const std::string dir = qelTestMakeTempDir("vstlogtext");
  const std::string path = dir + "/<Amp & \"Cab\">.so";
  ASSERT_TRUE(qelMakeNoFile(path, qelNoFile::Pipe));
  qelTestMessagePresenter boxes;
  qelTestLogRecorder log;
  uint32_t id = 0;
  std::string name;
  std::string reason;
  EXPECT_FALSE(qelVSThost::queryFileTry(path, id, name, &reason));
  const std::string escaped = qelHtmlEscape(dir) + "/&lt;Amp &amp; &quot;Cab&quot;&gt;.so";
  EXPECT_TRUE(log.hasMessage("&quot;" + escaped +
                                 "&quot; is not a regular file (a named pipe, a device or a socket). It is passed over.",
                             QEL_LOG_WARNING));
  for (const std::string& message : log.messages())
    for (const char* twice : {"&amp;amp;", "&amp;lt;", "&amp;gt;", "&amp;quot;"})
      EXPECT_EQ(message.find(twice), std::string::npos) << message;
}

}  // namespace
