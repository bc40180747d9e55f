// A capture of the chain while a plug-in takes its time to give its state: the program's
// engine asks the plug-in before it takes its lock, so the audio thread goes on taking the
// lock block after block while the plug-in is inside its state call, and the record the
// capture writes holds that state.

#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelProgramHooks.h"
#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelModuleRegistry.h"
#include "gui/qelWxTestApp.h"
#include "modules/vsthost/qelVSTHostSettings.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/vsthost.h"
#include "qelProgramTestData.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kMidiID = 0x51744701u;
// The blocks the audio thread's stand-in takes the lock for while the plug-in is held.
constexpr int kBlocksWhileHeld = 20;

class ChainCaptureLock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelPrepareProgramData({"keys"});
    m_hooks = std::make_unique<qelProgramHooks>(wrapper);
    wrapper.createEngine();
    qelVSTPluginList list(qelDataDir());
    list.m_aPlugins = {{"Midi", qelTestPlugin::path("midi"), kMidiID, true}};
    ASSERT_TRUE(list.writePluginList());
  }
  void TearDown() override {
    plugin.setMode(QEL_TP_MODE_CHUNK_NULL);
    wrapper.deleteEngines();
    m_hooks.reset();
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }
  II_miscNativeAccess& engine() { return *wrapper.currentEngine(); }

  qelTestPlugin plugin{"midi"};
  qelFormatWrapperLive wrapper;
  qelTestMessagePresenter boxes;

 private:
  std::unique_ptr<qelProgramHooks> m_hooks;
};

TEST_F(ChainCaptureLock, APluginInsideItsStateCallLeavesTheAudioThreadTakingTheLock) {
  engine().insertModuleLast(engine().findCoreIndex("vsthost"));
  II_miscCoreAccess* host = engine().findModule("vsthost");
  ASSERT_NE(host, nullptr);
  qelVSTHostSettings s{};
  s.iUniqueID = kMidiID;
  std::strcpy(s.szPluginName, "Test Effect");
  const std::vector<uint8_t> record = qelVSTHostRecord(s);
  ASSERT_EQ(host->setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
  host->unprepare();
  host->prepare();  // opens the plug-in the record names
  ASSERT_TRUE(qelTestPlugin::isResident("midi"));
  plugin.setMode(QEL_TP_MODE_BLOCKING_CHUNK);

  // The audio thread's stand-in: once the plug-in is held in its state call, it takes the
  // engine lock once a block, as processing does, then lets the plug-in go on.
  std::recursive_mutex& lock = *engine().getLock();
  std::atomic<int> blocks{0};
  std::atomic<bool> held{false};
  std::thread audio([&] {
    held = plugin.waitForChunkCall();
    for (int b = 0; held && b < kBlocksWhileHeld; ++b) {
      bool taken = false;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!(taken = lock.try_lock()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      if (!taken) break;
      lock.unlock();
      ++blocks;
      std::this_thread::sleep_for(std::chrono::microseconds(2667));
    }
    plugin.releaseChunkCall();
  });
  std::vector<uint8_t> chunk;
  const bool captured = engine().getPreset(chunk);
  audio.join();
  ASSERT_TRUE(held) << "the capture asked the plug-in for its state";
  EXPECT_TRUE(captured);
  EXPECT_EQ(blocks, kBlocksWhileHeld) << "the audio thread waited for the lock while the plug-in was held";
  // The chain captured holds what the plug-in gave: given another state meanwhile, the
  // plug-in gets that one back when the chain is read.
  plugin.setMode(0);
  auto* module = dynamic_cast<vsthost<float, 0>*>(host);
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(module->host().setChunk("other", 5));
  ASSERT_TRUE(engine().setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), false));
  module = dynamic_cast<vsthost<float, 0>*>(engine().findModule("vsthost"));
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(module->host().isLoaded());
  int32_t size = 0;
  const std::unique_ptr<uint8_t[]> state = module->host().getChunk(size);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::memcmp(state.get(), "chunk", 5), 0);
}

}  // namespace
