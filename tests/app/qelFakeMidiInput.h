/*
 * Plays the part of a MIDI library from memory: a test fills the device list and the event queue,
 * and the overrides answer from those fields.
 */
#pragma once

#include "app/midi/qelMidiInput.h"

#include <deque>
#include <vector>

// A MIDI library with scripted devices and a queue of events.
class qelFakeMidiInput : public qelMidiInput {
 public:
  std::vector<qelMidiDeviceInfo> devices;
  std::deque<uint32_t> queue;
  // Nonzero makes open return this value and leave openedDevice as it was.
  int32_t openError = 0;
  int32_t openedDevice = -1;
  int closes = 0;
  bool failEveryRead = false;

  int32_t countDevices() override { return static_cast<int32_t>(devices.size()); }
  bool deviceInfo(int32_t id, qelMidiDeviceInfo& info) override {
    if (id < 0 || id >= countDevices()) return false;
    info = devices[id];
    return true;
  }
  int32_t defaultInputDevice() override {
    // The first device flagged as input wins; with none, or an empty list, the answer is -1.
    for (int32_t i = 0; i < countDevices(); ++i)
      if (devices[i].input) return i;
    return -1;
  }
  int32_t open(int32_t device, int32_t) override {
    if (openError) return openError;
    openedDevice = device;
    return 0;
  }
  bool isOpen() const override { return openedDevice >= 0; }
  bool poll() override { return !queue.empty(); }
  bool read(uint32_t& message, int32_t& timestamp) override {
    // failEveryRead leaves the queue untouched, so with events waiting poll stays true while every
    // read fails.
    if (failEveryRead || queue.empty()) return false;
    message = queue.front();
    timestamp = 5;
    queue.pop_front();
    return true;
  }
  void close() override {
    openedDevice = -1;
    ++closes;
  }
  void terminate() override {}
};
