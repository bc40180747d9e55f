// A cabinet whose impulse is missing tells the user once, and only after the engine lock
// is free again, whichever road the load took: a chain insert, a stream preparation, a
// parameter set through the module interface.

#include "engine/KeloNative_jyx.h"
#include "engine/qelParamCodes.h"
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
    size_t boxes;  // a file already reported is not reported again at the next prepare
  };
  const Row rows[] = {
      {"insert", [](KeloNative_jyx<float, 0>& e) { e.insertModuleLast(e.findCoreIndex("convolver")); }, 1},
      {"prepare", [](KeloNative_jyx<float, 0>& e) {
         e.unprepareProcessing();
         e.prepareProcessing();
       }, 0},
      {"set text", [](KeloNative_jyx<float, 0>& e) {
         e.findModule("convolver")->setText(qelParamCode::kImpulseName, "Brennix Collection/Duskan 4x12/sm57 (b).ewav");
       }, 1},
      {"prepare after set text", [](KeloNative_jyx<float, 0>& e) {
         e.unprepareProcessing();
         e.prepareProcessing();
       }, 0},
      {"the same name picked again", [](KeloNative_jyx<float, 0>& e) {
         e.findModule("convolver")->setText(qelParamCode::kImpulseName, "Brennix Collection/Duskan 4x12/sm57 (b).ewav");
       }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.shown.clear();
    boxes.lockFree.clear();
    row.run(*engine);
    ASSERT_EQ(boxes.shown.size(), row.boxes);
    if (row.boxes == 0) continue;
    EXPECT_EQ(boxes.shown[0].text.rfind("The file ", 0), 0u) << boxes.shown[0].text;
    EXPECT_TRUE(boxes.lockFree[0]);
  }
  engine.reset();
  qelModuleRegistry::clearInstalled();
  qelResetAppPaths();
}
