/*
 * Drives the MIDI host with a fake input and an engine that records what it is sent. The host
 * first prepares, which picks a device from the list and the preferences, then starts, which opens
 * it; draining then moves queued events to the engine. The tests cover unpacking, the limit per
 * drain, failing reads, the choice of device and the closed state after a failed open.
 */
#include "app/midi/qelMidiHost.h"
#include "app/prefs/qelPref.h"
#include "qelFakeMidiInput.h"
#include "qelRecordingEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

namespace {

class MidiEngine : public qelRecordingEngine {
 public:
  std::vector<std::array<int32_t, 3>> received;
  bool receiveMidi(int32_t s, int32_t a, int32_t b) override {
    received.push_back({s, a, b});
    return true;
  }
};

struct MidiFixture : ::testing::Test {
  qelPref prefs;
  MidiEngine engine;
  // The host's unique_ptr owns this object; the raw pointer is kept for steering it and must not
  // be deleted here. The host is declared last, so it is destroyed before the preferences and
  // engine it was given.
  qelFakeMidiInput* fake = new qelFakeMidiInput;
  qelMidiHost host{std::unique_ptr<qelMidiInput>(fake), prefs, engine};
};

TEST_F(MidiFixture, EventsReachTheEngineInOrderAsBytes) {
  fake->devices = {{"keys", "ALSA", true, false}};
  ASSERT_TRUE(host.prepareMidiSubSystem());
  ASSERT_TRUE(host.startMidi());
  // Status sits in the lowest byte, then the two data bytes: 0x006407B0 gives 0xB0, 7 and 0x64,
  // which is 100. The last event has no second data byte set, so it arrives as 0.
  fake->queue = {0x0064'07B0u, 0x0040'3C90u, 0x00C0u | (5u << 8)};
  EXPECT_EQ(host.drain(), 3);
  ASSERT_EQ(engine.received.size(), 3u);
  EXPECT_EQ(engine.received[0], (std::array<int32_t, 3>{0xB0, 7, 100}));
  EXPECT_EQ(engine.received[1], (std::array<int32_t, 3>{0x90, 0x3C, 0x40}));
  EXPECT_EQ(engine.received[2], (std::array<int32_t, 3>{0xC0, 5, 0}));
}

TEST_F(MidiFixture, ADrainIsBoundedPerTick) {
  fake->devices = {{"keys", "ALSA", true, false}};
  host.prepareMidiSubSystem();
  host.startMidi();
  for (int i = 0; i < 250; ++i) fake->queue.push_back(0x0000'01B0u);
  EXPECT_EQ(host.drain(), qelMidiHost::kMaxEventsPerDrain);
  // 250 queued less 150 left means 100 per drain; the rest stays queued for later ticks.
  EXPECT_EQ(fake->queue.size(), 150u);
}

TEST_F(MidiFixture, UnreadableEventsEndTheTickWithoutHanging) {
  fake->devices = {{"keys", "ALSA", true, false}};
  host.prepareMidiSubSystem();
  host.startMidi();
  fake->queue = {0xB0u};
  fake->failEveryRead = true;
  EXPECT_EQ(host.drain(), 0);
}

struct DeviceRow {
  const char* name;
  std::vector<qelMidiDeviceInfo> devices;
  int32_t stored;  // -2: none stored
  int32_t expected;
  bool opens;
};

class MidiDeviceChoice : public MidiFixture, public ::testing::WithParamInterface<DeviceRow> {};

TEST_P(MidiDeviceChoice, PicksTheStoredOrDefaultInput) {
  fake->devices = GetParam().devices;
  if (GetParam().stored != -2) prefs.setInt("midi device in", GetParam().stored);
  host.prepareMidiSubSystem();
  // The index counts all devices, outputs too: with kOut at 0 and kIn at 1, the default input is
  // 1. A stored -1 is a choice of no input and is not replaced by the default.
  EXPECT_EQ(host.m_iDevice, GetParam().expected);
  EXPECT_EQ(host.startMidi(), GetParam().opens);
}

const qelMidiDeviceInfo kOut{"synth", "ALSA", false, true};
const qelMidiDeviceInfo kIn{"keys", "ALSA", true, false};

INSTANTIATE_TEST_SUITE_P(Devices, MidiDeviceChoice,
                         ::testing::Values(DeviceRow{"OutputOnly", {kOut}, -2, -1, false},
                                           DeviceRow{"DefaultInput", {kOut, kIn}, -2, 1, true},
                                           DeviceRow{"StoredInput", {kIn, kOut, kIn}, 2, 2, true},
                                           DeviceRow{"StoredNone", {kIn}, -1, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiFixture, StopWithoutAnOpenInputChangesNothing) {
  EXPECT_FALSE(host.stopMidi());
  fake->devices = {kIn};
  host.prepareMidiSubSystem();
  EXPECT_FALSE(host.stopMidi());
  EXPECT_EQ(fake->closes, 0);
}

TEST_F(MidiFixture, AFailedOpenLeavesMidiClosed) {
  fake->devices = {kIn};
  fake->openError = -9993;
  host.prepareMidiSubSystem();
  EXPECT_FALSE(host.startMidi());
  EXPECT_FALSE(host.isOpen());
}

}  // namespace
