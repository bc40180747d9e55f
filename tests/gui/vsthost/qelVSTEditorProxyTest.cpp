// The plug-in editor window: one window per host, the simple editor's sliders, closing by
// the user, by the host and with the parent panel, without touching a deleted window.

#include "framework/II_miscModulePanel.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "modules/vsthost/qelVSThost.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

#include <wx/toplevel.h>

namespace {

int editorWindows() {
  int n = 0;
  for (wxWindow* w : wxTopLevelWindows) n += dynamic_cast<qelVSTEditorProxy*>(w) != nullptr && !w->IsBeingDeleted() ? 1 : 0;
  return n;
}

qelVSTEditorProxy* firstEditor() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* e = dynamic_cast<qelVSTEditorProxy*>(w); e != nullptr && !w->IsBeingDeleted()) return e;
  return nullptr;
}

// A module panel as the module hands it over: a window and the panel interface.
class FakeModulePanel : public wxPanel, public II_miscModulePanel {
 public:
  explicit FakeModulePanel(wxWindow* parent) : wxPanel(parent) {}
  void reflectPresetOnGUI(bool) override {}
  void OnModuleEnableChanged() override {}
  void destroyPanel() override { Destroy(); }
  bool writeDocumentation(const char*) override { return false; }
};

class VSTEditorProxy : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    qelVSTEditorProxy::installHooks();
  }
  void TearDown() override {
    host.unloadPlugin();
    qelControlWindowTest::TearDown();
    qelVSThost::setEditorHooks({});
  }
  qelTestMessagePresenter boxes;
  qelVSThost host;
};

TEST_F(VSTEditorProxy, OpenTwiceGivesOneWindowTitledWithThePlugin) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  EXPECT_TRUE(host.openGUI(nullptr));
  EXPECT_TRUE(host.openGUI(nullptr));
  EXPECT_EQ(editorWindows(), 1);
  ASSERT_NE(firstEditor(), nullptr);
  EXPECT_EQ(firstEditor()->GetTitle(), "Qel Test Product");
  EXPECT_TRUE(host.isEditorOpen());
}

TEST_F(VSTEditorProxy, ThreeParametersGiveThreeSlidersWithUnitAndDisplay) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  const std::vector<qelVSTParameterEntry>& rows = editor->parameters();
  ASSERT_EQ(rows.size(), 3u);
  const float values[] = {0.5f, 0.25f, 0.75f};
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].pSlider->GetSize(), wxSize(256, 16)) << k;
    EXPECT_EQ(rows[k].iIndex, static_cast<int32_t>(k));
    EXPECT_FLOAT_EQ(rows[k].pSlider->getValue(), values[k]);
    EXPECT_EQ(rows[k].sLabel, "dB");
    EXPECT_EQ(rows[k].sName, wxString::Format("Param %d", static_cast<int>(k)));
  }
  EXPECT_LT(rows[0].pSlider->GetPosition().y, rows[1].pSlider->GetPosition().y) << "stacked vertically";
  // "%" in a display text shows exactly as the plug-in wrote it.
  EXPECT_EQ(rows[0].sDisplay, "50 %");
  EXPECT_EQ(rows[0].pSlider->m_sValuePrintf, "50 %%");
  EXPECT_EQ(wxString::Format(rows[0].pSlider->m_sValuePrintf), "50 %");
}

TEST_F(VSTEditorProxy, MovingASliderSetsTheParameterAndRefreshesTheDisplay) {
  qelTestPlugin watch("gain");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  const qelVSTParameterEntry& row = editor->parameters()[1];
  row.pSlider->setValue(0.8f);
  const int32_t from = watch.mark();
  editor->parameterMoved(row.iId);
  bool sent = false;
  for (const qelTestPluginCall& c : watch.callsSince(from)) sent |= c.opcode == QEL_TP_SET_PARAMETER && c.index == 1 && c.opt == 0.8f;
  EXPECT_TRUE(sent);
  EXPECT_EQ(editor->parameters()[1].sDisplay, "80 %");
  EXPECT_FLOAT_EQ(editor->parameters()[1].fValue, 0.8f);
}

TEST_F(VSTEditorProxy, UserCloseClearsTheSlotAndKeepsThePlugin) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  editor->Close(true);  // the close box: the handler runs inside the window
  EXPECT_FALSE(host.isEditorOpen()) << "the owner slot is cleared at once";
  EXPECT_FALSE(editor->hasPlugin());
  flushEvents();  // deletion happens here, after the handler returned
  EXPECT_EQ(editorWindows(), 0);
  EXPECT_TRUE(host.isLoaded());
  host.toggleGUI(nullptr);
  EXPECT_EQ(editorWindows(), 1) << "the next toggle opens a new window";
}

TEST_F(VSTEditorProxy, ToggleAndUnloadCloseTheWindow) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.toggleGUI(nullptr);
  EXPECT_TRUE(host.isEditorOpen());
  host.toggleGUI(nullptr);
  EXPECT_FALSE(host.isEditorOpen());
  flushEvents();
  EXPECT_EQ(editorWindows(), 0);
  host.toggleGUI(nullptr);
  host.unloadPlugin();
  EXPECT_FALSE(host.isEditorOpen());
  flushEvents();
  EXPECT_EQ(editorWindows(), 0);
}

TEST_F(VSTEditorProxy, ParentPanelGoingFirstLetsGoOfThePlugin) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  auto* modulePanel = new FakeModulePanel(panel);
  host.openGUI(static_cast<II_miscModulePanel*>(modulePanel));
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetParent(), modulePanel);
  delete modulePanel;
  flushEvents();
  EXPECT_FALSE(host.isEditorOpen()) << "the window cleared its slot when it went with its parent";
  EXPECT_EQ(editorWindows(), 0);
  host.unloadPlugin();  // must not reach the deleted window
}

TEST_F(VSTEditorProxy, PluginWithItsOwnEditorGetsTheSimpleEditor) {
  qelTestLogRecorder log;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  host.openGUI(nullptr);
  ASSERT_NE(firstEditor(), nullptr);
  EXPECT_EQ(firstEditor()->parameters().size(), 3u);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "showing the simplified GUI"), 1);
}

TEST_F(VSTEditorProxy, NoPluginOpensNothing) {
  EXPECT_TRUE(host.openGUI(nullptr));
  EXPECT_TRUE(host.toggleGUI(nullptr));
  EXPECT_EQ(editorWindows(), 0);
}

}  // namespace
