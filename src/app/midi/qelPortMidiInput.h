/*
 * Adapts PortMidi's C calls to the interface that qelMidiHost drives, with the stream pointer
 * doubling as the open state.
 */
#pragma once

#include "app/midi/qelMidiInput.h"

// The MIDI input through PortMidi, timed by PortTime.
class qelPortMidiInput : public qelMidiInput {
 public:
  ~qelPortMidiInput() override;
  int32_t countDevices() override;
  bool deviceInfo(int32_t id, qelMidiDeviceInfo& info) override;
  int32_t defaultInputDevice() override;
  int32_t open(int32_t device, int32_t bufferSize) override;
  bool isOpen() const override { return m_pStream != nullptr; }
  bool poll() override;
  bool read(uint32_t& message, int32_t& timestamp) override;
  void close() override;
  void terminate() override;

 private:
  void* m_pStream = nullptr;  // PortMidiStream
  // Set by countDevices() once Pm_Initialize() succeeds, cleared by terminate().
  bool m_bInitialized = false;
};
