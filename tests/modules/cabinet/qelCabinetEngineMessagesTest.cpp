// A cabinet whose impulse is missing tells the user once, and only after the engine lock
// is free again, whichever road the load took: a chain insert, a stream preparation, a
// parameter set through the module interface.

#include "engine/KeloNative_jyx.h"
#include "engine/qelEngineTestKit.h"
#include "framework/qelAppPaths.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelLockProbePresenter.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CabinetEngineMessages, MissingImpulseReportsOnceWithTheEngineFree) {
  qelSetInstallationDir(qelTestDataDir());
  qelSetDataDir("");
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  qelFakeHost host;
  auto engine = std::make_unique<KeloNative_jyx<float, 0>>(&host);
  engine->postCtor(-1, -1);
  qelLockProbePresenter boxes(engine->getLock());
  struct Row {
    const char* name;
    void (*run)(KeloNative_jyx<float, 0>&);
  };
  const Row rows[] = {
      {"insert", [](KeloNative_jyx<float, 0>& e) { e.insertModuleLast(e.findCoreIndex("convolver")); }},
      {"prepare", [](KeloNative_jyx<float, 0>& e) {
         e.unprepareProcessing();
         e.prepareProcessing();
       }},
      {"set text", [](KeloNative_jyx<float, 0>& e) {
         e.findModule("convolver")->setText(116, "Brennix Collection/Duskan 4x12/sm57 (b).ewav");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.shown.clear();
    boxes.lockFree.clear();
    row.run(*engine);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("The file ", 0), 0u) << boxes.shown[0].text;
    EXPECT_TRUE(boxes.lockFree[0]);
  }
  engine.reset();
  qelModuleRegistry::clearInstalled();
  qelResetAppPaths();
}
