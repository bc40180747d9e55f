// A plug-in whose editor replaces the toolkit's X error handlers and never puts them back:
// they lie in a library the plug-in opened itself (and closes again when it closes), and
// they end the process when they run after the plug-in has closed, as a handler that reads
// what its plug-in freed does. Once its editor has closed, and again once it has closed,
// the handlers in place are the ones from before its editor opened; the next X error of the
// toolkit's display reaches them, and the program lives.

#include "gui/vsthost/qelToolkitHandlers.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "modules/vsthost/qelPluginCode.h"
#include "modules/vsthost/qelVSThost.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <algorithm>

namespace {

int g_errorsSeen = 0;

// The toolkit's handlers, as far as the test can tell: they count what reaches them.
int toolkitError(Display*, XErrorEvent*) {
  ++g_errorsSeen;
  return 0;
}
int toolkitIOError(Display*) { return 0; }

bool errorHandlersAreTheToolkits() { return _XErrorFunction == toolkitError && _XIOErrorFunction == toolkitIOError; }

// One X error on the toolkit's display: the geometry of a window that is gone.
int causeOneXError() {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  const int before = g_errorsSeen;
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, gone, &root, &x, &y, &width, &height, &border, &depth);
  XSync(display, False);
  return g_errorsSeen - before;
}

class ToolkitHandlers : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (IsSkipped()) return;
    if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) GTEST_SKIP() << "no X11 display";
    m_prevError = XSetErrorHandler(toolkitError);
    m_prevIO = XSetIOErrorHandler(toolkitIOError);
    // The program installs the hooks once the toolkit has set its handlers.
    qelVSTEditorProxy::installHooks();
  }
  void TearDown() override {
    host.unloadPlugin();
    other.unloadPlugin();
    qelVSThost::setEditorHooks({});
    if (m_prevError != nullptr || m_prevIO != nullptr) {
      XSetErrorHandler(m_prevError);
      XSetIOErrorHandler(m_prevIO);
    }
    qelControlWindowTest::TearDown();
  }

  // Loads the plug-in and opens its own editor, which takes the handlers unless the mode
  // says it takes them later.
  void openItsEditor(qelTestPlugin& watch, int32_t mode) {
    watch.setMode(mode);
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor_handler")));
    const int32_t from = watch.mark();
    host.openGUI(nullptr);
    const std::vector<int32_t> ops = watch.opcodesSince(from);
    ASSERT_NE(std::find(ops.begin(), ops.end(), effEditOpen), ops.end()) << "its own editor opened";
    EXPECT_EQ(qelPluginCode::contains(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(_XErrorFunction))),
              mode != QEL_TP_MODE_HANDLERS_AT_CLOSE)
        << "the plug-in's library holds the X error handler while its editor is open";
  }

  qelVSThost host;
  qelVSThost other;

 private:
  XErrorHandler m_prevError = nullptr;
  XIOErrorHandler m_prevIO = nullptr;
};

TEST_F(ToolkitHandlers, TheHandlersFromBeforeTheEditorAreBackOnceItClosesAndTheProgramLives) {
  struct Case {
    const char* what;
    int32_t mode;
    bool closeFirst;    // the editor is closed before the plug-in is unloaded
    bool backAtClose;   // the handlers are the toolkit's again once the editor has closed
  };
  const Case cases[] = {
      {"the editor closed, then the plug-in unloaded", 0, true, true},
      {"unloaded with its editor open", 0, false, true},
      {"the handlers taken after the editor closed", QEL_TP_MODE_HANDLERS_AT_CLOSE, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qelTestPlugin watch("editor_handler");
    qelTestLogRecorder log;
    openItsEditor(watch, c.mode);
    if (c.closeFirst) {
      host.closeGUI();
      EXPECT_EQ(errorHandlersAreTheToolkits(), c.backAtClose) << "at the editor's close";
      EXPECT_EQ(causeOneXError(), 1) << "the plug-in is still open: the toolkit's handler has the error";
    }
    host.unloadPlugin();
    flushEvents();
    EXPECT_TRUE(errorHandlersAreTheToolkits());
    EXPECT_TRUE(qelTestPlugin::isResident("core/handler_core")) << "closed by the plug-in, kept mapped";
    EXPECT_EQ(causeOneXError(), 1) << "the X error reached the toolkit's handler, and the program lives";
    EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("the X error handler lay in " +
                                                       qelTestPlugin::path("core/handler_core") +
                                                       ", plug-in code: the toolkit's is put back")),
              1);
  }
}

// A library's own do-nothing handler, swapped in while it works (from a plug-in's thread as
// well as the GUI thread) and not always swapped back: no plug-in code, and not the toolkit's.
int otherLibraryNoop(Display*, XErrorEvent*) { return 0; }

// The toolkit's handlers are the ones noted at start: what another library left in place
// before an editor opened, or while it was open, is not what the close puts back.
TEST_F(ToolkitHandlers, TheCloseGivesBackTheToolkitsHandlerNotAnotherLibrarys) {
  struct Case {
    const char* what;
    bool beforeOpen;  // the other library's handler is in place as the editor opens, else as it closes
  };
  for (const Case c : {Case{"in place as the editor opened", true}, Case{"left while the editor was open", false}}) {
    SCOPED_TRACE(c.what);
    qelTestPlugin watch("editor_handler");
    qelTestLogRecorder log;
    if (c.beforeOpen) XSetErrorHandler(otherLibraryNoop);
    openItsEditor(watch, 0);
    if (!c.beforeOpen) XSetErrorHandler(otherLibraryNoop);
    host.closeGUI();
    EXPECT_TRUE(errorHandlersAreTheToolkits()) << "at the editor's close";
    EXPECT_EQ(causeOneXError(), 1) << "the toolkit's handler has the error";
    EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("the toolkit's is put back")), 2) << "the X error and X I/O error handlers";
    host.unloadPlugin();
    EXPECT_TRUE(errorHandlersAreTheToolkits());
  }
}

// While another plug-in's editor is open, its handlers stay: it is the last editor to close
// that puts the toolkit's back.
TEST_F(ToolkitHandlers, HandlersStayWhileAnotherPluginEditorIsOpen) {
  qelTestPlugin watch("editor_handler");
  openItsEditor(watch, 0);
  ASSERT_TRUE(other.loadPlugin(qelTestPlugin::path("editor")));
  other.openGUI(nullptr);
  ASSERT_EQ(qelToolkitHandlers::openEditors(), 2);
  other.closeGUI();
  EXPECT_FALSE(errorHandlersAreTheToolkits()) << "the open editor keeps the handlers it set";
  other.unloadPlugin();
  EXPECT_FALSE(errorHandlersAreTheToolkits());
  host.closeGUI();
  EXPECT_EQ(qelToolkitHandlers::openEditors(), 0);
  EXPECT_TRUE(errorHandlersAreTheToolkits());
  host.unloadPlugin();
  EXPECT_EQ(causeOneXError(), 1);
}

}  // namespace
