// What a plug-in brings into the process stays mapped for the life of the process, and is
// known as plug-in code: the plug-in's file and the library it opened itself at its entry,
// even where the plug-in closes that library again when its effect closes.

#include "modules/vsthost/qelPluginCode.h"
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

const std::string kCore = "core/handler_core";  // the maker's library the plug-in opens itself

void* symbolOf(const std::string& plugin, const char* name) {
  void* handle = dlopen(qelTestPlugin::path(plugin).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* sym = dlsym(handle, name);
  dlclose(handle);
  return sym;
}

// ctest runs each test in a process of its own; a run of several in one process finds
// what an earlier one loaded still mapped.
bool mappedByAnEarlierTest() { return qelTestPlugin::isResident("editor_handler"); }

TEST(qelPluginCode, WhatAPluginBroughtStaysMappedAndIsKnownAsItsCode) {
  if (mappedByAnEarlierTest()) GTEST_SKIP() << "an earlier test of this process loaded the plug-in";
  ASSERT_FALSE(qelTestPlugin::isResident(kCore));
  {
    qelVSThost host;
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor_handler")));
    ASSERT_TRUE(qelTestPlugin::isResident(kCore)) << "opened by the plug-in's entry";
  }
  // The plug-in closed its library in effClose, and the host closed the plug-in's file.
  EXPECT_TRUE(qelTestPlugin::isResident("editor_handler"));
  EXPECT_TRUE(qelTestPlugin::isResident(kCore));
  void* handlers = symbolOf(kCore, QEL_TP_CORE_TAKE_HANDLERS);
  void* entry = symbolOf("editor_handler", "VSTPluginMain");
  ASSERT_NE(handlers, nullptr);
  ASSERT_NE(entry, nullptr);
  std::string file;
  EXPECT_TRUE(qelPluginCode::contains(handlers, &file));
  EXPECT_EQ(file, qelTestPlugin::path(kCore));
  EXPECT_TRUE(qelPluginCode::contains(entry, &file));
  EXPECT_EQ(file, qelTestPlugin::path("editor_handler"));
  // The program's own code and the system's libraries are no plug-in's.
  EXPECT_FALSE(qelPluginCode::contains(reinterpret_cast<void*>(&symbolOf)));
  EXPECT_FALSE(qelPluginCode::contains(reinterpret_cast<void*>(&dlopen)));
  EXPECT_FALSE(qelPluginCode::contains(nullptr));

  // A second load of the same file maps nothing new and works as the first.
  qelVSThost again;
  EXPECT_TRUE(again.loadPlugin(qelTestPlugin::path("editor_handler")));
}

// A library a thread of the plug-in's own opens after the plug-in has opened, and which the
// plug-in closes again in effClose, stays mapped as well, and is known as plug-in code.
TEST(qelPluginCode, ALibraryAPluginsOwnThreadOpensLaterStaysMapped) {
  const std::string late = "late/late_lib";
  if (qelTestPlugin::isResident(late)) GTEST_SKIP() << "an earlier test of this process loaded the library";
  {
    qelVSThost host;
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("late_load")));
    ASSERT_FALSE(qelTestPlugin::isResident(late)) << "not opened before it is asked";
    qelTestPlugin plugin("late_load");
    ASSERT_TRUE(plugin.callBool(QEL_TP_LATE_LOAD_CALL)) << "its thread opened the library";
    host.unloadPlugin();
  }
  EXPECT_TRUE(qelTestPlugin::isResident(late)) << "closed by the plug-in, kept mapped";
  void* code = symbolOf(late, "qelTestLateLib");
  ASSERT_NE(code, nullptr);
  std::string file;
  EXPECT_TRUE(qelPluginCode::contains(code, &file));
  EXPECT_EQ(file, qelTestPlugin::path(late));
}

// The probe runs in a helper process of its own that ends after one file: what it opens
// is let go again, as before.
TEST(qelPluginCode, TheProbeKeepsNothingMapped) {
  if (mappedByAnEarlierTest()) GTEST_SKIP() << "an earlier test of this process loaded the plug-in";
  uint32_t id = 0;
  std::string name;
  ASSERT_TRUE(qelVSThost::queryFileTry(qelTestPlugin::path("editor_handler"), id, name));
  EXPECT_FALSE(qelTestPlugin::isResident("editor_handler"));
  EXPECT_FALSE(qelTestPlugin::isResident(kCore));
}

}  // namespace
