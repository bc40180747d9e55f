// The busy cursor around a plug-in load: shown by the GUI thread only, gone when the load
// returns, and gone before a refused load's box appears.

#include "gui/vsthost/qelVSTBusyCursor.h"
#include "modules/vsthost/qelVSThost.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

#include <wx/utils.h>

#include <thread>

namespace {

// Notes whether the busy cursor was up when a box came.
class BusyNotingPresenter : public qelTestMessagePresenter {
 public:
  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
    busyAtBox.push_back(wxIsBusy());
    return qelTestMessagePresenter::showModal(text, caption, style);
  }
  std::vector<bool> busyAtBox;
};

class VSTBusyCursor : public qelControlWindowTest {
 protected:
  void TearDown() override {
    qelVSThost::setBusyIndicator({});
    qelControlWindowTest::TearDown();
  }
};

TEST_F(VSTBusyCursor, ShownWhileHeldOnTheGuiThreadOnly) {
  EXPECT_FALSE(wxIsBusy());
  {
    const std::shared_ptr<void> busy = qelVSTBusyCursor::show();
    EXPECT_NE(busy, nullptr);
    EXPECT_TRUE(wxIsBusy());
  }
  EXPECT_FALSE(wxIsBusy());
  std::shared_ptr<void> fromWorker = std::make_shared<int>(0);
  std::thread worker([&] { fromWorker = qelVSTBusyCursor::show(); });
  worker.join();
  EXPECT_EQ(fromWorker, nullptr);
  EXPECT_FALSE(wxIsBusy());
}

// The installed cursor is taken by every load; the test plug-in's entry cannot see the
// cursor, so the load is watched from the indicator the host calls.
TEST_F(VSTBusyCursor, EveryLoadShowsItAndARefusalsBoxComesAfterIt) {
  qelVSTBusyCursor::install();
  BusyNotingPresenter boxes;
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  EXPECT_FALSE(wxIsBusy()) << "gone once the load returns";
  EXPECT_FALSE(host.loadPlugin(qelTestPlugin::path("many_ports")));
  EXPECT_FALSE(wxIsBusy());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.busyAtBox, std::vector<bool>{false}) << "the box is not shown under the busy cursor";

  int taken = 0;
  bool busyInside = false;
  qelVSThost::setBusyIndicator([&] {
    ++taken;
    std::shared_ptr<void> busy = qelVSTBusyCursor::show();
    busyInside = wxIsBusy();
    return busy;
  });
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(busyInside);
  EXPECT_FALSE(wxIsBusy());
}

}  // namespace
