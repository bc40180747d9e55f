// The developer documentation writer: nothing without "docs/skins", the five files
// with their names, PHP strings that stay literal, and the registration templates.

#include "../controls/qelControlTestKit.h"
#include "gui/framework/docwriter/qelDocumentationWriter.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace {

// Reads the file as raw bytes and decodes them as UTF-8. A file that cannot be opened or read
// comes back as "<missing>", so a failed comparison shows that text instead of looking like an
// empty file.
std::string readAll(const std::string& path) {
  wxFFile f(wxString::FromUTF8(path), "rb");
  wxString text;
  if (!f.IsOpened() || !f.ReadAll(&text, wxConvUTF8)) return "<missing>";
  return text.utf8_string();
}

class DocumentationWriter : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to check for
    // itself before it makes folders and images.
    if (IsSkipped()) return;
    install = qelTestMakeTempDir("qel-install");
    qelWriteSkinImage("skins/fx_volume_logo.jpg", 8, 8, wxColour(1, 2, 3));
  }
  // The temporary wxFFile closes at the end of the statement, so the text is on disk before
  // write() is called. Binary mode keeps the "\r\n" line ends as given.
  void writeIni(const std::string& text) {
    wxFFile(wxString::FromUTF8(qelDataDir() + "/skins/fx_volume.ini"), "wb").Write(text.data(), text.size());
  }
  std::string install;
  // The two numbers differ so that they cannot be mixed up: 4 shows up in the PHP file's name and
  // in $module_category, 1 as the last argument of REGISTER_CORE.
  qelDocumentationWriter::Module module{"fx_volume", "fx_volume_background.jpg", 4, 1};
  wxImage screenshot{20, 10};
};

TEST_F(DocumentationWriter, WritesNothingWithoutTheDocsFolder) {
  EXPECT_FALSE(qelDocumentationWriter::write(install, module, screenshot));
  EXPECT_FALSE(wxFileName::DirExists(wxString::FromUTF8(install + "/docs/registerfiles")));
  // An empty install path is refused as well, and does not fall back to a folder relative to the
  // working directory.
  EXPECT_FALSE(qelDocumentationWriter::write("", module, screenshot));
}

TEST_F(DocumentationWriter, WritesTheFiveFilesUnderTheirNames) {
  wxFileName::Mkdir(wxString::FromUTF8(install + "/docs/skins"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  wxFileName::Mkdir(wxString::FromUTF8(install + "/docs/registerfiles"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  // A quote, a dollar sign and a backslash all mean something inside a double-quoted PHP string.
  // Each must come out with a backslash before it, so Vol "Pro" becomes Vol \"Pro\", and the line
  // ends must not reach the values.
  writeIni("Module name=Vol \"Pro\"\r\nDescription=Costs $5 \\ more\r\n");
  // The install path ends in a slash here and has none in the defaults test; both forms must lead
  // to the same folders.
  ASSERT_TRUE(qelDocumentationWriter::write(install + "/", module, screenshot));
  const std::string docs = install + "/docs/skins/";
  EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(docs + "full_fx_volume_background.jpg")));
  EXPECT_EQ(readAll(docs + "logo_fx_volume_background.jpg"), readAll(qelDataDir() + "/skins/fx_volume_logo.jpg"));
  EXPECT_EQ(readAll(docs + "module_4_fx_volume.php"),
            "<?PHP\n$module_title = \"Vol \\\"Pro\\\"\";\n$module_desc = \"Costs \\$5 \\\\ more\";\n"
            "$module_small_image = \"logo_fx_volume_background.jpg\";\n"
            "$module_large_image = \"full_fx_volume_background.jpg\";\n$module_category = 4;\n"
            "$module_internal_name = \"fx_volume\"\n?>");
  const std::string source = readAll(install + "/docs/registerfiles/fx_volume_register.cpp");
  EXPECT_NE(source.find("REGISTER_CORE(\"fx_volume\", fx_volume, 1);"), std::string::npos)
      << "the module's own category";
  const std::string header = readAll(install + "/docs/registerfiles/fx_volume_register.h");
  EXPECT_NE(header.find("void fx_volume_register(std::vector<MODULE_CORE_INFO>& list);"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((docs + "module_4_fx_volume.php").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0002, 0u) << "never writable by everybody";
}

TEST_F(DocumentationWriter, MissingDescriptionGivesTheDefaults) {
  wxFileName::Mkdir(wxString::FromUTF8(install + "/docs/skins"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  // No ini file was written and docs/registerfiles does not exist, yet the call succeeds:
  // docs/skins is the one folder it needs beforehand.
  ASSERT_TRUE(qelDocumentationWriter::write(install, module, screenshot));
  const std::string php = readAll(install + "/docs/skins/module_4_fx_volume.php");
  EXPECT_NE(php.find("$module_title = \"Cool!\";"), std::string::npos);
  EXPECT_NE(php.find("$module_desc = \"No description available\";"), std::string::npos);
}

}  // namespace
