// Real plug-ins from the system's dpf-plugins-vst package, as a user meets them: found by
// a scan, loaded, run on audio, their state saved with the chain module and restored into
// a fresh one, and their editors opened and closed, the plug-in's own as well as the
// simple one. Skipped, saying so, only where the package is not installed.

#include "gui/controls/slider/qelSlider.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "gui/vsthost/qelX11WindowId.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/qelVSThost.h"
#include "modules/vsthost/vsthost.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestEngine.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// A reverb without an editor of its own, and an equaliser with one.
constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kEqualiser = "/usr/lib/vst/3BandEQ-vst.so";
constexpr float kRate = 48000.0f;
constexpr int32_t kFrames = 256;

qelVSTEditorProxy* openEditor() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* e = dynamic_cast<qelVSTEditorProxy*>(w); e != nullptr && !w->IsBeingDeleted()) return e;
  return nullptr;
}

// What the plug-in's own editor and the OpenGL library it pulls in allocate on this thread
// while it lives: some of it they never free, and once their libraries are unloaded the
// leak checker cannot even name them, so no suppression by library can match.
class PluginAllocationsNotChecked {
 public:
#if defined(__SANITIZE_ADDRESS__)
  PluginAllocationsNotChecked() { __lsan_disable(); }
  ~PluginAllocationsNotChecked() { __lsan_enable(); }
#else
  PluginAllocationsNotChecked() = default;
#endif
  PluginAllocationsNotChecked(const PluginAllocationsNotChecked&) = delete;
  PluginAllocationsNotChecked& operator=(const PluginAllocationsNotChecked&) = delete;
};

// Sum of squares of a stereo block.
double energy(const std::vector<float>& left, const std::vector<float>& right) {
  double sum = 0.0;
  for (size_t i = 0; i < left.size(); ++i) sum += double(left[i]) * left[i] + double(right[i]) * right[i];
  return sum;
}

class VSTRealPlugin : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* path : {kFreeverb, kEqualiser})
      if (access(path, R_OK) != 0) GTEST_SKIP() << "dpf-plugins-vst is not installed: " << path << " is missing";
    // The editors draw with OpenGL. The default software renderer compiles its shaders at
    // run time and registers their unwinding tables, which deadlocks against the
    // sanitizer's slow unwinder; the plain software renderer compiles nothing.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    qelVSTEditorProxy::installHooks();
  }
  void TearDown() override {
    qelVSThost::setEditorHooks({});
    qelControlWindowTest::TearDown();
  }

  // Stereo blocks through the plug-in: a burst of a tone, then silence. Answers the
  // energy of the output while the tone plays and of the tail after it stopped; every
  // sample must be finite.
  static void run(qelVSThost& host, double& during, double& tail) {
    host.prepare(kFrames);
    std::vector<float> left(kFrames);
    std::vector<float> right(kFrames);
    during = 0.0;
    tail = 0.0;
    int64_t n = 0;
    for (int block = 0; block < 80; ++block) {
      for (int32_t i = 0; i < kFrames; ++i, ++n) {
        const float tone = block < 40 ? 0.25f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(n) / kRate) : 0.0f;
        left[static_cast<size_t>(i)] = tone;
        right[static_cast<size_t>(i)] = tone;
      }
      float* channels[] = {left.data(), right.data()};
      host.processReplacing(channels, kFrames, 2, kRate);
      for (int32_t i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(std::isfinite(left[static_cast<size_t>(i)]) && std::isfinite(right[static_cast<size_t>(i)]))
            << "block " << block;
      }
      (block < 40 ? during : tail) += energy(left, right);
    }
  }

  qelTestMessagePresenter boxes;
};

TEST_F(VSTRealPlugin, ScanFindsBothAsUsable) {
  const std::string folder = qelTestMakeTempDir("realvst");
  for (const char* path : {kFreeverb, kEqualiser})
    std::filesystem::create_symlink(path, folder + "/" + std::filesystem::path(path).filename().string());
  qelVSTPluginList list(qelTestMakeTempDir("realvstdata"));
  list.m_aPaths = {folder};
  ASSERT_TRUE(list.scanForPlugins([](const std::string& path, uint32_t& id, std::string& name, std::string& reason) {
    return qelVSThost::queryFile(path, id, name, qelVSThost::kProbeTimeoutMs, &reason);
  }));
  ASSERT_EQ(list.m_aPlugins.size(), 2u);
  for (const char* expected : {"MaFreeverb", "3BandEQ"}) {
    VSTpluginEntry e;
    const std::string link = folder + "/" + expected + "-vst.so";
    ASSERT_TRUE(list.findPluginByPath(link, e)) << expected;
    EXPECT_EQ(e.sName, expected);
    EXPECT_TRUE(e.bEnabled) << expected;
    EXPECT_FALSE(qelVSTPluginList::isMarkerID(e.iID)) << expected;
    EXPECT_NE(e.iID, 0u) << expected;
    EXPECT_EQ(e.sReason, "") << expected;
    qelVSThost host;
    ASSERT_TRUE(host.loadPlugin(link)) << expected;
    EXPECT_EQ(host.getUniqueID(), e.iID) << "the list's id loads this plug-in";
  }
}

TEST_F(VSTRealPlugin, ReverbProcessesAudioAndLeavesATail) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(kFreeverb));
  EXPECT_EQ(host.name(), "MaFreeverb");
  double during = 0.0;
  double tail = 0.0;
  ASSERT_NO_FATAL_FAILURE(run(host, during, tail));
  // The tone alone carries 0.25^2 / 2 per sample and channel over 40 blocks.
  const double dry = 0.25 * 0.25 / 2.0 * 2.0 * 40.0 * kFrames;
  EXPECT_GT(during, dry * 1e-3) << "the reverb lets sound through";
  EXPECT_LT(during, dry * 100.0) << "and stays bounded";
  EXPECT_GT(tail, 0.0) << "a reverb rings on after its input stopped";
  EXPECT_EQ(host.samplePos(), 80.0 * kFrames);
}

// The chain module saves the plug-in's state in its stored block; a fresh module loads
// the plug-in by the stored id through the plug-in list and gets the same state back.
TEST_F(VSTRealPlugin, StateSavedWithTheModuleComesBackInAFreshOne) {
  qelVSTPluginList list(qelDataDir());
  uint32_t id = 0;
  std::string name;
  ASSERT_TRUE(qelVSThost::queryFile(kFreeverb, id, name));
  list.m_aPlugins = {{name, kFreeverb, id, true}};
  ASSERT_TRUE(list.writePluginList());

  qelTestEngine engine;
  std::vector<float> changed;
  std::vector<uint8_t> block;
  {
    vsthost<float, 0> source(engine);
    ASSERT_TRUE(source.host().loadPlugin(kFreeverb));
    int32_t count = 0;
    std::unique_ptr<float[]> values = source.host().getParams(count);
    ASSERT_GT(count, 0);
    changed.assign(values.get(), values.get() + count);
    // Every parameter moved away from where it starts, to a value of its own.
    for (size_t k = 0; k < changed.size(); ++k) changed[k] = changed[k] > 0.5f ? 0.1f + 0.05f * k : 0.9f - 0.05f * k;
    ASSERT_TRUE(source.host().setParams(changed.data(), count));
    int32_t readCount = 0;
    std::unique_ptr<float[]> read = source.host().getParams(readCount);
    changed.assign(read.get(), read.get() + readCount);  // as the plug-in keeps them
    block = source.OnGetPreset();
  }
  qelVSTHostSettings saved;
  ASSERT_EQ(block.size(), sizeof saved);
  std::memcpy(&saved, block.data(), sizeof saved);
  EXPECT_EQ(static_cast<uint32_t>(saved.iUniqueID), id);
  EXPECT_STREQ(saved.szPluginName, "MaFreeverb");

  vsthost<float, 0> restored(engine);
  ASSERT_EQ(restored.OnSetPreset(block.data(), static_cast<int32_t>(block.size())), 1);
  restored.prepare();
  ASSERT_TRUE(restored.host().isLoaded()) << "loaded by the stored id";
  int32_t count = 0;
  std::unique_ptr<float[]> values = restored.host().getParams(count);
  ASSERT_EQ(static_cast<size_t>(count), changed.size());
  for (int32_t k = 0; k < count; ++k) EXPECT_NEAR(values[static_cast<size_t>(k)], changed[static_cast<size_t>(k)], 1e-4f) << k;
  EXPECT_TRUE(boxes.shown.empty());
  restored.unprepare();
}

TEST_F(VSTRealPlugin, OwnEditorOpensSizedAndCloses) {
  [[maybe_unused]] const PluginAllocationsNotChecked unchecked;
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(kEqualiser));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->showsPluginEditor());
  EXPECT_EQ(editor->GetTitle(), "3BandEQ");
  const wxSize size = editor->GetClientSize();
  EXPECT_GT(size.x, 100);
  EXPECT_GT(size.y, 100);
  for (int k = 0; k < 5; ++k) {
    editor->idleTimer()->Notify();
    flushEvents();
  }
  host.closeGUI();
  EXPECT_FALSE(host.isEditorOpen());
  flushEvents();
  EXPECT_EQ(openEditor(), nullptr);
  // Open again and unload with it open: the window goes first, the plug-in after.
  host.openGUI(nullptr);
  ASSERT_NE(openEditor(), nullptr);
  flushEvents();
  host.unloadPlugin();
  flushEvents();
  EXPECT_EQ(openEditor(), nullptr);
}

// A plug-in without an editor of its own gets one row per parameter, named as the plug-in
// names it and showing its current value text.
TEST_F(VSTRealPlugin, SimpleEditorNamesEveryParameter) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(kFreeverb));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->showsPluginEditor());
  const std::vector<qelVSTParameterEntry>& rows = editor->parameters();
  ASSERT_FALSE(rows.empty());
  for (const qelVSTParameterEntry& row : rows) {
    EXPECT_FALSE(row.sName.empty()) << row.iIndex;
    EXPECT_FALSE(row.sDisplay.empty()) << row.iIndex;
    ASSERT_NE(row.pName, nullptr);
    ASSERT_NE(row.pValue, nullptr);
    EXPECT_EQ(row.pName->GetLabelText(), row.sName) << row.iIndex;
    EXPECT_EQ(row.pValue->GetLabelText(), row.sDisplay) << row.iIndex;
  }
  host.closeGUI();
  flushEvents();
  EXPECT_EQ(openEditor(), nullptr);
}

// Where there is no X11 display (Wayland) the equaliser, which has an editor of its own,
// gets the simple editor without a single editor call (its size query faults without a
// display); its parameters carry units, so each value shows once, in the slider.
TEST_F(VSTRealPlugin, EqualiserWithoutX11GetsTheSimpleEditor) {
  struct NoX11 {
    NoX11() { qelX11WindowId::pretendNoX11(true); }
    ~NoX11() { qelX11WindowId::pretendNoX11(false); }
  } noX11;
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(kEqualiser));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->showsPluginEditor());
  EXPECT_EQ(editor->GetTitle(), "3BandEQ");
  const std::vector<qelVSTParameterEntry>& rows = editor->parameters();
  ASSERT_FALSE(rows.empty());
  int withUnit = 0;
  for (const qelVSTParameterEntry& row : rows) {
    withUnit += row.sLabel.empty() ? 0 : 1;
    EXPECT_EQ(row.pSlider->showsValue(), !row.sLabel.empty()) << row.iIndex;
    EXPECT_EQ(row.pValue->GetLabelText(), row.sLabel.empty() ? row.sDisplay : wxString()) << row.iIndex;
  }
  EXPECT_GT(withUnit, 0) << "the equaliser's gains are in dB";
  host.unloadPlugin();
  flushEvents();
  EXPECT_EQ(openEditor(), nullptr);
}

}  // namespace
