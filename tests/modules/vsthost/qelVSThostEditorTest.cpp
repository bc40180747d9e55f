/*
 * Checks when the host opens and closes a plug-in's editor window, using counting hooks in place
 * of a real window. The hooks are static to the host class and capture the fixture, so SetUp
 * installs them and TearDown clears them before the fixture goes. A host local to a test body is
 * destroyed before TearDown, while the hooks still work.
 */
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

namespace {

// Stand-in window hooks: the "window" is the slot's record; destroying it lets go at once.
class qelVSThostEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    qelVSThost::EditorHooks hooks;
    hooks.open = [this](qelWindowHandle parent, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost*) {
      ++opened;
      lastParent = parent;
      lastEffect = effect;
      *slot = reinterpret_cast<qelVSTEditorProxy*>(this);
    };
    hooks.destroy = [this](qelVSTEditorProxy*) {
      ++destroyed;
      // Keeps the plug-in's call record position, so a test can tell what came before the window
      // went.
      destroyedAt = watch.mark();
    };
    qelVSThost::setEditorHooks(hooks);
  }
  void TearDown() override { qelVSThost::setEditorHooks({}); }

  qelTestPlugin watch{"gain"};
  int opened = 0;
  int destroyed = 0;
  int32_t destroyedAt = -1;
  qelWindowHandle lastParent = nullptr;
  AEffect* lastEffect = nullptr;
};

TEST_F(qelVSThostEditor, OpenOnceToggleAndNothingWithoutPlugin) {
  qelVSThost host;
  EXPECT_TRUE(host.openGUI(nullptr));
  EXPECT_EQ(opened, 0) << "no plug-in, no window";
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  // A made-up handle, only compared and never used as a window.
  const qelWindowHandle parent = reinterpret_cast<qelWindowHandle>(0x40);
  host.openGUI(parent);
  host.openGUI(parent);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(lastParent, parent);
  EXPECT_EQ(lastEffect, watch.effect());
  host.toggleGUI(parent);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(host.isEditorOpen());
  host.toggleGUI(parent);
  // The repeated open added nothing, so the count is one from the first open and one from the
  // second toggle.
  EXPECT_EQ(opened, 2);
}

TEST_F(qelVSThostEditor, UnloadClosesTheWindowBeforeSuspendAndClose) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.prepare(64);
  float left[64] = {}, right[64] = {};
  float* channels[] = {left, right};
  host.processReplacing(channels, 64, 2, 44100.0f);
  host.openGUI(nullptr);
  const int32_t from = watch.mark();
  host.unloadPlugin();
  EXPECT_EQ(destroyed, 1);
  // Equal marks mean that no plug-in call was recorded between the start of the unload and the
  // window's end.
  EXPECT_EQ(destroyedAt, from) << "the window goes before the plug-in hears anything";
  EXPECT_EQ(watch.opcodesSince(from), (std::vector<int32_t>{1200, effClose}));
  EXPECT_FALSE(host.isEditorOpen());
}

}  // namespace
