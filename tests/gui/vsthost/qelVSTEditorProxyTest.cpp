// The plug-in editor window: one window per host, the simple editor's sliders, closing by
// the user, by the host and with the parent panel, without touching a deleted window.

#include "framework/II_miscModulePanel.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/chooser/qelVisibleScrollBar.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "gui/vsthost/qelX11WindowId.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSThost.h"
#include "../controls/qelControlTestKit.h"
#include "../qelShippedSkin.h"
#include "../qelSkinTestUtil.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <gdk/gdkx.h>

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
  bool writeDocumentation(int32_t) override { return false; }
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
    qelVSThost::setChainSaveRunner(nullptr);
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

// The simple editor's sliders take their thumb from the shipped skin: a cap as high as the
// slider, whose top still shows below the unit label, where the track starts 12 pixels down.
TEST_F(VSTEditorProxy, SlidersShowTheirThumbFromTheShippedSkin) {
  ASSERT_TRUE(qelLoadShippedSkin());
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  for (const qelVSTParameterEntry& row : editor->parameters()) {
    qelSlider* slider = row.pSlider;
    EXPECT_EQ(slider->m_iImageWidth, 10) << row.iIndex;
    EXPECT_EQ(slider->m_iImageHeight, 16) << row.iIndex;
    ASSERT_TRUE(slider->composeIfDirty()) << row.iIndex;
    ASSERT_EQ(slider->m_track.y, 12) << "labelled with its unit";
    const int thumb = slider->thumbCenter(slider->getValue());
    const int away = thumb < 128 ? thumb + 64 : thumb - 64;
    for (int y = 13; y < 16; ++y)
      EXPECT_NE(at(*slider->m_pComposition, thumb - 3, y), at(*slider->m_pComposition, away, y))
          << "the thumb stands out from the track at row " << y << " of parameter " << row.iIndex;
  }
}

// Each slider sits after its parameter's name, on one line, with the value text's room
// beside it; the texts show exactly as the plug-in wrote them. A value shows once: in the
// slider beside its unit label, or, for a parameter without a unit (whose slider draws no
// read-out), in the text beside it.
TEST_F(VSTEditorProxy, EachRowShowsTheNameAndTheValueOnce) {
  qelTestPlugin mode("gain");
  mode.setMode(QEL_TP_MODE_UNITLESS_SECOND);
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  flushEvents();
  struct Expect {
    const char* unit;
    const char* inSlider;  // what the slider's read-out prints; none without a unit
    const char* beside;
  };
  const Expect expected[] = {{"dB", "50 %", ""}, {"", nullptr, "25 %"}, {"dB", "75 %", ""}};
  const std::vector<qelVSTParameterEntry>& rows = editor->parameters();
  ASSERT_EQ(rows.size(), 3u);
  for (size_t k = 0; k < rows.size(); ++k) {
    const qelVSTParameterEntry& row = rows[k];
    ASSERT_NE(row.pName, nullptr);
    ASSERT_NE(row.pValue, nullptr);
    EXPECT_EQ(row.pName->GetLabelText(), wxString::Format("Param %d", static_cast<int>(k)));
    EXPECT_TRUE(row.pName->IsShown() && row.pValue->IsShown());
    const wxRect name = row.pName->GetRect();
    const wxRect slider = row.pSlider->GetRect();
    const wxRect value = row.pValue->GetRect();
    EXPECT_LE(name.GetRight(), slider.GetLeft()) << "the name is left of the slider";
    EXPECT_LE(slider.GetRight(), value.GetLeft()) << "the value is right of it";
    EXPECT_TRUE(name.GetTop() <= slider.GetBottom() && slider.GetTop() <= name.GetBottom()) << "on one line";
    EXPECT_TRUE(value.GetTop() <= slider.GetBottom() && slider.GetTop() <= value.GetBottom()) << "on one line";
    EXPECT_TRUE(editor->GetClientRect().Contains(value)) << "the window is fitted to its rows";
    EXPECT_EQ(row.pSlider->m_sLabel, expected[k].unit) << k;
    EXPECT_EQ(row.pSlider->showsValue(), expected[k].inSlider != nullptr) << k;
    if (expected[k].inSlider != nullptr) {
      EXPECT_EQ(wxString::Format(row.pSlider->m_sValuePrintf), expected[k].inSlider) << k;
    }
    EXPECT_EQ(row.pValue->GetLabelText(), expected[k].beside) << k;
  }
  EXPECT_EQ(rows[1].pSlider->GetRect().GetLeft(), rows[0].pSlider->GetRect().GetLeft()) << "sliders in line";
  // Moving keeps it so: the unitless value follows beside, the other in the slider only.
  rows[1].pSlider->setValue(0.1f);
  editor->parameterMoved(rows[1].iId);
  EXPECT_EQ(editor->parameters()[1].pValue->GetLabelText(), "10 %") << "the value text follows the slider";
  rows[2].pSlider->setValue(0.4f);
  editor->parameterMoved(rows[2].iId);
  EXPECT_EQ(wxString::Format(editor->parameters()[2].pSlider->m_sValuePrintf), "40 %");
  EXPECT_EQ(editor->parameters()[2].pValue->GetLabelText(), "");
  mode.setMode(QEL_TP_MODE_CHUNK_NULL);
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

// A plug-in that keeps a value of its own (a step, a refused change): the slider shows
// what the plug-in holds, as the text beside it does.
TEST_F(VSTEditorProxy, ASliderShowsTheValueThePluginKeeps) {
  qelTestPlugin watch("gain");
  watch.setMode(QEL_TP_MODE_KEEPS_OWN_VALUE);
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  const struct {
    size_t row;
    float dragged;
    float held;
    const char* display;
  } cases[] = {{0, 0.6f, 0.5f, "50 %"}, {0, 0.9f, 1.0f, "100 %"}, {2, 0.1f, 0.75f, "75 %"}, {1, 0.3f, 0.3f, "30 %"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dragged);
    const qelVSTParameterEntry& row = editor->parameters()[c.row];
    row.pSlider->setValue(c.dragged);
    editor->parameterMoved(row.iId);
    EXPECT_FLOAT_EQ(row.pSlider->getValue(), c.held);
    EXPECT_EQ(editor->parameters()[c.row].sDisplay, c.display);
  }
  watch.setMode(QEL_TP_MODE_CHUNK_NULL);
}

// Without an editor of its own and without parameters the window says that it has
// nothing to show, instead of opening as a speck of a few pixels.
TEST_F(VSTEditorProxy, APluginWithNothingToShowSaysSo) {
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  qelTestPlugin watch("midi");
  ASSERT_NE(watch.effect(), nullptr);
  ASSERT_EQ(watch.effect()->numParams, 0);
  ASSERT_EQ(watch.effect()->flags & effFlagsHasEditor, 0);
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->parameters().empty());
  ASSERT_NE(editor->nothingToShow(), nullptr);
  EXPECT_EQ(editor->nothingToShow()->GetLabel(), qelVSTEditorProxy::nothingToShowText());
  EXPECT_TRUE(editor->nothingToShow()->IsShown());
  const wxSize text = editor->nothingToShow()->GetBestSize();
  EXPECT_GE(editor->GetClientSize().x, text.x);
  EXPECT_GE(editor->GetClientSize().y, text.y);
  EXPECT_GT(editor->GetClientSize().y, 20);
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

// The plug-in's own editor: the chain written first, the rectangle asked for once, the
// window sized and shown, then the editor opened with the window's X11 id.
TEST_F(VSTEditorProxy, PluginEditorOpensInTheWindowsX11Window) {
  qelTestLogRecorder log;
  qelTestPlugin watch("editor");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  int32_t writtenAt = -1;
  qelVSThost::setChainSaveRunner([&](std::string&) {
    writtenAt = watch.mark();
    return true;
  });
  const int32_t from = watch.mark();
  host.openGUI(nullptr);
  EXPECT_EQ(writtenAt, from) << "the chain is written before the plug-in's editor is asked anything";
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->showsPluginEditor());
  EXPECT_TRUE(editor->parameters().empty()) << "no slider rows beside the plug-in's editor";
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(editor->GetTitle(), "Qel Test Product");
  EXPECT_EQ(editor->GetClientSize(), wxSize(QEL_TP_EDITOR_WIDTH, QEL_TP_EDITOR_HEIGHT));
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "Size of VST editor is 300 x 120"), 1);
  // The rectangle is read again once the editor is open; the same size changes nothing.
  EXPECT_EQ(watch.opcodesSince(from), (std::vector<int32_t>{effEditGetRect, effEditOpen, effEditGetRect}));
  const std::vector<qelTestPluginCall> calls = watch.callsSince(from);
  ASSERT_EQ(calls.size(), 3u);
  const uint64_t windowId = static_cast<uint32_t>(calls[1].detail[0]) | static_cast<uint64_t>(static_cast<uint32_t>(calls[1].detail[1])) << 32;
  ASSERT_NE(windowId, 0u);
  // The id names the server's window of the editor's size.
  GdkWindow* named = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), static_cast<Window>(windowId));
  ASSERT_NE(named, nullptr);
  gint x = 0, y = 0, width = 0, height = 0;
  gdk_window_get_geometry(named, &x, &y, &width, &height);
  g_object_unref(named);
  EXPECT_EQ(width, QEL_TP_EDITOR_WIDTH);
  EXPECT_EQ(height, QEL_TP_EDITOR_HEIGHT);
}

TEST_F(VSTEditorProxy, IdleTimerDrivesThePluginEditorOnly) {
  struct Case {
    const char* plugin;
    int idles;
  };
  for (const Case& c : {Case{"editor", 2}, Case{"gain", 0}}) {
    qelTestPlugin watch(c.plugin);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path(c.plugin))) << c.plugin;
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->idleTimer(), nullptr);
    EXPECT_TRUE(editor->idleTimer()->IsRunning());
    EXPECT_EQ(editor->idleTimer()->GetInterval(), 100) << "about ten idles a second";
    EXPECT_FALSE(editor->idleTimer()->IsOneShot());
    const int32_t from = watch.mark();
    editor->idleTimer()->Notify();
    editor->idleTimer()->Notify();
    int idles = 0;
    for (int32_t op : watch.opcodesSince(from)) idles += op == effEditIdle ? 1 : 0;
    EXPECT_EQ(idles, c.idles) << c.plugin;
    host.unloadPlugin();
    flushEvents();
  }
}

// The close box of the plug-in's own editor is a close the user asks for: the chain is
// written before the editor is told to close, as the panel's editor button does.
TEST_F(VSTEditorProxy, TheCloseBoxWritesTheChainBeforeThePluginsEditorCloses) {
  qelTestPlugin watch("editor");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  int writes = 0;
  int32_t writtenAt = -1;
  qelVSThost::setChainSaveRunner([&](std::string&) {
    ++writes;
    writtenAt = watch.mark();
    return true;
  });
  const int32_t from = watch.mark();
  editor->Close(true);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(writtenAt, from) << "written before effEditClose";
  EXPECT_EQ(watch.opcodesSince(from), std::vector<int32_t>{effEditClose});
  EXPECT_FALSE(host.isEditorOpen());
  EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << "the note goes once the editor has closed";
  flushEvents();
  EXPECT_EQ(editorWindows(), 0);
}

TEST_F(VSTEditorProxy, PluginEditorClosesOnceBeforeTheWindowGoes) {
  qelTestPlugin watch("editor");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  const int32_t from = watch.mark();
  editor->Close(true);
  EXPECT_EQ(watch.opcodesSince(from), std::vector<int32_t>{effEditClose}) << "closed while the window still exists";
  editor->idleTimer()->Notify();
  flushEvents();
  EXPECT_EQ(editorWindows(), 0);
  EXPECT_EQ(watch.opcodesSince(from), std::vector<int32_t>{effEditClose}) << "no idle and no second close after letting go";

  // Unloading with the editor open (never resumed, so no effMainsChanged): effEditClose, then effClose.
  host.openGUI(nullptr);
  const int32_t unloadFrom = watch.mark();
  host.unloadPlugin();
  EXPECT_EQ(watch.opcodesSince(unloadFrom), (std::vector<int32_t>{effEditClose, effClose}));
  flushEvents();
  EXPECT_EQ(editorWindows(), 0);
}

// A library the plug-in's own thread opened while its editor was open, and which the plug-in
// closes with its editor, stays mapped when the user closes the editor.
TEST_F(VSTEditorProxy, ALibraryThePluginsThreadOpenedStaysMappedAsItsEditorCloses) {
  const std::string late = "late/late_lib";
  if (qelTestPlugin::isResident(late)) GTEST_SKIP() << "an earlier test of this process loaded the library";
  qelTestPlugin watch("late_load");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("late_load")));
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(watch.callBool(QEL_TP_LATE_LOAD_CALL)) << "its thread opened the library after the editor opened";
  const int32_t from = watch.mark();
  editor->Close(true);
  ASSERT_EQ(watch.opcodesSince(from), std::vector<int32_t>{effEditClose});
  flushEvents();
  EXPECT_TRUE(qelTestPlugin::isResident(late)) << "closed by the plug-in with its editor, kept mapped";
  EXPECT_TRUE(host.isLoaded());
}

TEST_F(VSTEditorProxy, EditorRectangleSizesTheWindowOnlyWhenSensible) {
  struct Case {
    int32_t mode;
    const char* log;
    uint32_t level;
  };
  const Case cases[] = {
      {QEL_TP_MODE_EDITOR_NO_RECT, "Unknown size of VST editor", QEL_LOG_VERBOSE},
      {QEL_TP_MODE_EDITOR_ABSURD_RECT, "Ignoring the VST editor's size 31990 x -450", QEL_LOG_WARNING},
  };
  wxDialog plain(nullptr, wxID_ANY, wxString());
  const wxSize defaultSize = plain.GetClientSize();
  for (const Case& c : cases) {
    qelTestLogRecorder log;
    qelTestPlugin watch("editor");
    watch.setMode(c.mode);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
    const int32_t from = watch.mark();
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(log.count(c.level, qelHtmlEscape(c.log)), 1) << c.log;
    EXPECT_EQ(editor->GetClientSize(), defaultSize) << c.log;
    EXPECT_TRUE(editor->showsPluginEditor()) << "opened all the same";
    EXPECT_EQ(watch.opcodesSince(from), (std::vector<int32_t>{effEditGetRect, effEditOpen, effEditGetRect})) << c.log;
    watch.setMode(QEL_TP_MODE_CHUNK_NULL);
    host.unloadPlugin();
    flushEvents();
  }
}

// Editors that know their size only once open: one reports it when asked again after the
// open, one asks the host for it while it opens. Either way the window takes the size.
TEST_F(VSTEditorProxy, EditorSizedAfterOpeningGetsItsSize) {
  struct Case {
    int32_t mode;
    int32_t requestAnswer;  // the host's answer to the size request made while opening
    const char* log;
  };
  for (const Case& c : {Case{QEL_TP_MODE_EDITOR_LATE_RECT, 0, "Size of VST editor is 972 x 525"},
                        Case{QEL_TP_MODE_EDITOR_SIZE_REQUEST, 1, "VST editor asks for 972 x 525"}}) {
    qelTestLogRecorder log;
    qelTestPlugin watch("editor");
    watch.setMode(c.mode);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
    const int32_t from = watch.mark();
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->showsPluginEditor());
    EXPECT_EQ(editor->GetClientSize(), wxSize(QEL_TP_EDITOR_LATE_WIDTH, QEL_TP_EDITOR_LATE_HEIGHT)) << c.mode;
    const std::vector<qelTestPluginCall> calls = watch.callsSince(from);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].opcode, effEditOpen);
    EXPECT_EQ(calls[1].detail[2], c.requestAnswer) << c.mode;
    EXPECT_EQ(log.count(QEL_LOG_VERBOSE, c.log), 1) << c.mode;
    watch.setMode(QEL_TP_MODE_CHUNK_NULL);
    host.unloadPlugin();
    flushEvents();
  }
}

// A size request while the editor is open resizes the window and is answered 1; a
// senseless one, or one with no window open, is answered 0 and changes nothing.
TEST_F(VSTEditorProxy, SizeRequestResizesTheOpenEditor) {
  qelTestPlugin watch("editor");
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  AEffect* effect = watch.effect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(qelVSThost::HostCallback(effect, audioMasterSizeWindow, 640, 480, nullptr, 0.0f), 0) << "no window yet";
  host.openGUI(nullptr);
  qelVSTEditorProxy* editor = firstEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(qelVSThost::HostCallback(effect, audioMasterSizeWindow, 640, 480, nullptr, 0.0f), 1);
  EXPECT_EQ(editor->GetClientSize(), wxSize(640, 480));
  flushEvents();
  EXPECT_EQ(editor->GetClientSize(), wxSize(640, 480));
  struct Bad {
    int32_t width;
    intptr_t height;
  };
  for (const Bad& b : {Bad{0, 480}, Bad{640, -1}, Bad{9000, 100}, Bad{100, intptr_t{1} << 40}}) {
    EXPECT_EQ(qelVSThost::HostCallback(effect, audioMasterSizeWindow, b.width, b.height, nullptr, 0.0f), 0)
        << b.width << " x " << b.height;
    EXPECT_EQ(editor->GetClientSize(), wxSize(640, 480));
  }
  host.closeGUI();
  EXPECT_EQ(qelVSThost::HostCallback(effect, audioMasterSizeWindow, 500, 300, nullptr, 0.0f), 0) << "window closed";
}

// A plug-in without an editor, one with an editor where there is no X11 display
// (Wayland), and one whose editor would open before the chain could be written get the
// simple editor, and no editor call reaches them at all: some plug-ins fault in the size
// query when there is no display.
TEST_F(VSTEditorProxy, SimpleEditorNeverCallsThePluginsEditor) {
  struct Case {
    const char* plugin;
    bool noX11;
    bool gtk2;  // the plug-in's editor is built on GTK 2, which cannot run beside GTK 3
    bool chainRefused = false;  // the chain cannot be written before the editor opens
  };
  for (const Case& c : {Case{"gain", false, false}, Case{"editor", true, false}, Case{"editor_gtk2", false, true},
                        Case{"editor", false, false, true}}) {
    qelX11WindowId::pretendNoX11(c.noX11);
    qelVSThost::setChainSaveRunner([&](std::string& failure) {
      failure = "/data/live_preset.dat\n(No space left on device)";
      return !c.chainRefused;
    });
    boxes.shown.clear();
    qelTestLogRecorder log;
    qelTestPlugin watch(c.plugin);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path(c.plugin))) << c.plugin;
    const int32_t from = watch.mark();
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr) << c.plugin;
    EXPECT_FALSE(editor->showsPluginEditor()) << c.plugin;
    EXPECT_TRUE(editor->IsShown()) << c.plugin;
    EXPECT_EQ(editor->GetTitle(), "Qel Test Product") << c.plugin;
    EXPECT_EQ(log.count(QEL_LOG_STATUS, qelHtmlEscape("No X11 window for the plug-in's editor; showing the simplified GUI")),
              c.noX11 ? 1 : 0);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("needs libgtk-x11-2.0.so.0: an editor built on GTK 2 cannot run "
                                                       "beside this program's GTK 3 (it would end the program); showing "
                                                       "the simple editor")),
              c.gtk2 ? 1 : 0);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "showing the simple editor, since the chain could not be written first"),
              c.chainRefused ? 1 : 0);
    EXPECT_EQ(boxes.shown.size(), c.chainRefused ? 1u : 0u) << "one box says why";
    EXPECT_EQ(editor->parameters().size(), 3u) << c.plugin << ": the simple editor's sliders";
    editor->idleTimer()->Notify();
    host.toggleGUI(nullptr);
    EXPECT_FALSE(host.isEditorOpen());
    host.unloadPlugin();
    flushEvents();
    EXPECT_EQ(editorWindows(), 0);
    qelX11WindowId::pretendNoX11(false);
    for (int32_t op : watch.opcodesSince(from))
      EXPECT_TRUE(op != effEditGetRect && op != effEditOpen && op != effEditClose && op != effEditIdle)
          << c.plugin << " " << op;
  }
}

TEST_F(VSTEditorProxy, NoX11DisplayGivesNoWindowId) {
  EXPECT_TRUE(qelX11WindowId::displayIsX11()) << "the tests run on Xvfb";
  wxDialog dialog(nullptr, wxID_ANY, wxString());
  EXPECT_NE(qelX11WindowId::of(&dialog), 0u);
  qelX11WindowId::pretendNoX11(true);
  EXPECT_FALSE(qelX11WindowId::displayIsX11());
  EXPECT_EQ(qelX11WindowId::of(&dialog), 0u);
  qelX11WindowId::pretendNoX11(false);
}

TEST(X11WindowId, NoWindowHasNone) { EXPECT_EQ(qelX11WindowId::of(nullptr), 0u); }

// A plug-in with more parameters than the display holds rows: the window is no taller
// than the display, its rows scroll, and the last row can be scrolled into view.
TEST_F(VSTEditorProxy, ManyParametersScrollWithinTheDisplay) {
  const wxRect display = wxDisplay(0u).GetClientArea();
  const int fitting = display.height / qelVSTEditorProxy::kRowStep;
  struct Case {
    int32_t parameters;
    bool scrolls;
  };
  for (const Case c : {Case{3, false}, Case{fitting + 20, true}}) {
    SCOPED_TRACE(c.parameters);
    qelTestPlugin mode("gain");
    mode.setMode(QEL_TP_MODE_PARAM_COUNT + c.parameters);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->rows(), nullptr);
    flushEvents();
    ASSERT_EQ(editor->parameters().size(), static_cast<size_t>(c.parameters));
    EXPECT_LE(editor->GetSize().y, display.height) << "the window fits on the display";
    wxScrolledWindow* rows = editor->rows();
    const qelVSTParameterEntry& last = editor->parameters().back();
    const bool lastShown = rows->GetClientRect().Contains(last.pSlider->GetRect());
    EXPECT_EQ(lastShown, !c.scrolls);
    EXPECT_EQ(rows->GetVirtualSize().y > rows->GetClientSize().y, c.scrolls);
    // Scrolled to the end, the last row is in view.
    rows->Scroll(0, rows->GetVirtualSize().y);
    flushEvents();
    EXPECT_TRUE(rows->GetClientRect().Contains(last.pSlider->GetRect())) << "the last row is reachable";
    EXPECT_TRUE(rows->GetClientRect().Contains(last.pName->GetRect()));
    // Its slider still reaches the plug-in.
    last.pSlider->setValue(0.3f);
    editor->parameterMoved(last.iId);
    EXPECT_FLOAT_EQ(editor->parameters().back().fValue, 0.3f);
    mode.setMode(QEL_TP_MODE_CHUNK_NULL);
    host.unloadPlugin();
    flushEvents();
  }
}

// Rows cut off at the bottom show a scroll bar that stays (not one GTK overlays only while
// the pointer moves); rows that fit show none. The wheel scrolls the rows over a slider as
// over the rest of them.
TEST_F(VSTEditorProxy, CutOffRowsShowTheirScrollBarAndFollowTheWheelEverywhere) {
  const int fitting = wxDisplay(0u).GetClientArea().height / qelVSTEditorProxy::kRowStep;
  for (const int32_t parameters : {3, fitting + 20}) {
    SCOPED_TRACE(parameters);
    const bool scrolls = parameters > 3;
    qelTestPlugin mode("gain");
    mode.setMode(QEL_TP_MODE_PARAM_COUNT + parameters);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
    host.openGUI(nullptr);
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    flushEvents();
    wxScrolledWindow* rows = editor->rows();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(qelVerticalScrollBarAlwaysShown(rows), scrolls);
    auto wheel = [&](wxWindow* over, int rotation) {
      wxMouseEvent event(wxEVT_MOUSEWHEEL);
      event.SetEventObject(over);
      event.m_wheelRotation = rotation;
      event.m_wheelDelta = 120;
      event.m_linesPerAction = 3;
      event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
      over->GetEventHandler()->ProcessEvent(event);
      flushEvents();
      return rows->GetViewStart().y;
    };
    wxWindow* slider = editor->parameters().front().pSlider;
    if (scrolls) {
      EXPECT_EQ(wheel(slider, -120), 3) << "one notch down over a slider: three rows";
      EXPECT_EQ(wheel(rows, -240), 9) << "two notches over the rows' own area";
      EXPECT_EQ(wheel(slider, 120), 6) << "and up again";
      EXPECT_EQ(wheel(rows, 1200), 0) << "never above the first row";
    } else {
      EXPECT_EQ(wheel(slider, -120), 0) << "nothing to scroll";
    }
    mode.setMode(QEL_TP_MODE_CHUNK_NULL);
    host.unloadPlugin();
    flushEvents();
  }
}

// Opened from a host panel, the window covers neither the panel nor its EDITOR key where
// the display has room, so the key that closes it again stays reachable.
TEST_F(VSTEditorProxy, TheWindowLeavesTheEditorKeyReachable) {
  auto* top = new wxFrame(nullptr, wxID_ANY, "rack", wxPoint(100, 200), wxSize(800, 200));
  auto* modulePanel = new FakeModulePanel(top);
  modulePanel->SetSize(0, 0, 750, 128);
  auto* key = new wxPanel(modulePanel, XRCID("IDS_OPEN_GUI"), wxPoint(40, 50), wxSize(60, 24));
  top->Show();
  flushEvents();
  for (const char* plugin : {"gain", "editor"}) {
    SCOPED_TRACE(plugin);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path(plugin)));
    host.toggleGUI(static_cast<II_miscModulePanel*>(modulePanel));
    qelVSTEditorProxy* editor = firstEditor();
    ASSERT_NE(editor, nullptr);
    flushEvents();
    const wxRect window = editor->GetScreenRect();
    EXPECT_FALSE(window.Intersects(key->GetScreenRect())) << "the key is free";
    EXPECT_FALSE(window.Intersects(modulePanel->GetScreenRect())) << "the panel is free";
    // The key's second press closes the window.
    host.toggleGUI(static_cast<II_miscModulePanel*>(modulePanel));
    EXPECT_FALSE(host.isEditorOpen());
    host.unloadPlugin();
    flushEvents();
  }
  top->Destroy();
  flushEvents();
}

TEST_F(VSTEditorProxy, NoPluginOpensNothing) {
  EXPECT_TRUE(host.openGUI(nullptr));
  EXPECT_TRUE(host.toggleGUI(nullptr));
  EXPECT_EQ(editorWindows(), 0);
}

}  // namespace
