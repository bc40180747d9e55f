#pragma once

#include <cstdint>
#include <string>

struct qelMidiDeviceInfo {
  std::string name;
  std::string interfaceName;
  bool input = false;
  bool output = false;
};

// The MIDI library as the host uses it: devices, one open input, and a queue
// of incoming events. Tests supply a fake source.
class qelMidiInput {
 public:
  virtual ~qelMidiInput() = default;
  virtual int32_t countDevices() = 0;
  virtual bool deviceInfo(int32_t id, qelMidiDeviceInfo& info) = 0;
  virtual int32_t defaultInputDevice() = 0;
  // Opens the input with a queue of `bufferSize` events; 0 or the library's error number.
  virtual int32_t open(int32_t device, int32_t bufferSize) = 0;
  virtual bool isOpen() const = 0;
  // True while events wait in the queue.
  virtual bool poll() = 0;
  // Reads one event; false when none was read.
  virtual bool read(uint32_t& message, int32_t& timestamp) = 0;
  virtual void close() = 0;
  virtual void terminate() = 0;
};
