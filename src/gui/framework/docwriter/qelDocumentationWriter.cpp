/*
 * Checks that the documentation folder exists, then puts out the picture, the logo copy, the PHP
 * file and the two registration files in turn. The text builders only return strings, and
 * writeText hands them to the atomic writer and logs a failure. One output that fails does not
 * stop the ones after it. Both image names are fixed before anything is saved, because the PHP
 * file refers to them.
 */
#include "gui/framework/docwriter/qelDocumentationWriter.h"

#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "gui/framework/chooser/qelModuleDescription.h"
#include "gui/framework/main/qelSkinFile.h"

#include <wx/filename.h>
#include <wx/image.h>

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // Resuming after the inserted text keeps the loop finite even when the replacement contains the
  // searched text.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool writeText(const std::string& path, const std::string& text) {
  const bool ok = qelAtomicFile::writeWhole(path, text.data(), text.size());
  if (!ok) QEL_LOG(QEL_LOG_WARNING, "Could not write %s", path.c_str());
  return ok;
}

// The source is read whole first, so a failed read returns before the target is touched.
bool copyWhole(const std::string& from, const std::string& to) {
  qelFile in(from.c_str(), 0);
  int32_t length = 0;
  const std::unique_ptr<uint8_t[]> bytes = in.readAll(length);
  if (!bytes) return false;
  return qelAtomicFile::writeWhole(to, bytes.get(), static_cast<size_t>(length));
}

}  // namespace

std::string qelDocumentationWriter::phpString(const std::string& text) {
  // Inside double quotes PHP reads \ as an escape and $ as a variable.
  std::string out = "\"";
  // The text a$b"c comes out as "a\$b\"c", outer quotes included.
  for (char c : text) {
    if (c == '\\' || c == '"' || c == '$') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string qelDocumentationWriter::phpFile(const std::string& title, const std::string& description,
                                            const std::string& smallImage, const std::string& largeImage,
                                            int32_t category, const std::string& typeName) {
  // The category goes in as a bare number; the other values pass through phpString, so a quote in
  // a name cannot end the literal early.
  return "<?PHP\n$module_title = " + phpString(title) + ";\n$module_desc = " + phpString(description) +
         ";\n$module_small_image = " + phpString(smallImage) + ";\n$module_large_image = " + phpString(largeImage) +
         ";\n$module_category = " + std::to_string(category) + ";\n$module_internal_name = " + phpString(typeName) +
         "\n?>";
}

std::string qelDocumentationWriter::registerSource(const std::string& typeName, int32_t category) {
  std::string text =
      "#define QEL_ENGINE_DECLARATION_ONLY\n"
      "#include \"qelAudioPlugin/qelcGenericNative.h\"\n"
      "#include \"<MODULENAME>.h\"\n"
      "#include \"<MODULENAME>_register.h\"\n"
      "\n"
      "#define REGISTER_CORE(sname, name, category) \\\n"
      "  list.push_back(MODULE_CORE_INFO(sname, category, THE_MODULE_ALLOCATORS(name)))\n"
      "\n"
      "void <MODULENAME>_register(std::vector<MODULE_CORE_INFO>& list) {\n"
      "  REGISTER_CORE(\"<MODULENAME>\", <MODULENAME>, <CATNAME>);\n"
      "}\n";
  // For type Foo and category 3 the call line becomes REGISTER_CORE("Foo", Foo, 3). The macro's
  // own parameters carry no angle brackets and so are left alone.
  replaceAll(text, "<MODULENAME>", typeName);
  replaceAll(text, "<CATNAME>", std::to_string(category));
  return text;
}

std::string qelDocumentationWriter::registerHeader(const std::string& typeName) {
  std::string text =
      "#ifndef <MODULENAME>_REGISTER_H\n"
      "#define <MODULENAME>_REGISTER_H\n"
      "\n"
      "#include <vector>\n"
      "\n"
      "struct MODULE_CORE_INFO;\n"
      "\n"
      "void <MODULENAME>_register(std::vector<MODULE_CORE_INFO>& list);\n"
      "\n"
      "#endif\n";
  replaceAll(text, "<MODULENAME>", typeName);
  return text;
}

bool qelDocumentationWriter::write(const std::string& installDir, const Module& module, const wxImage& screenshot) {
  std::string base = installDir;
  while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  // An empty path, or one of slashes only, would otherwise point docs at the root of the file
  // system.
  if (base.empty()) return false;
  const std::string docs = base + "/docs/skins";
  if (!wxFileName::DirExists(wxString::FromUTF8(docs))) return false;

  const std::string large = "full_" + module.backgroundName;
  const std::string small = "logo_" + module.backgroundName;
  const std::string& type = module.typeName;

  if (screenshot.IsOk()) {
    wxImage picture = screenshot;
    // Setting the option needs an image that can be changed, and the screenshot is const, so a
    // copy is used.
    picture.SetOption(wxIMAGE_OPTION_QUALITY, 99);
    // With no type given, SaveFile picks the format from the file name's extension, here that of
    // backgroundName.
    if (!picture.SaveFile(wxString::FromUTF8(docs + "/" + large)))
      QEL_LOG(QEL_LOG_WARNING, "Could not write %s/%s", docs.c_str(), large.c_str());
  }
  copyWhole(qelSkinFile("/skins/" + type + "_logo.jpg").ToStdString(wxConvUTF8), docs + "/" + small);

  const qelModuleDescription text = qelModuleDescription::read(type, "Cool!", "No description available");
  // read fills in defaults only for missing keys, so a file that did not open needs the same
  // defaults here.
  const std::string title = text.opened ? text.name : "Cool!";
  const std::string description = text.opened ? text.description : "No description available";
  // Category 3 and type Foo give module_3_Foo.php.
  writeText(docs + "/module_" + std::to_string(module.registryCategory) + "_" + type + ".php",
            phpFile(title, description, small, large, module.registryCategory, type));

  const std::string reg = base + "/docs/registerfiles";
  writeText(reg + "/" + type + "_register.cpp", registerSource(type, module.ownCategory));
  writeText(reg + "/" + type + "_register.h", registerHeader(type));
  return true;
}
