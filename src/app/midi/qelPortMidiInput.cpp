/*
 * Carries out the qelMidiInput calls with PortMidi, holding at most one open stream.
 * countDevices() initialises the library, so it comes before the other device calls; close() comes
 * before terminate().
 */
#include "app/midi/qelPortMidiInput.h"

#include <portmidi.h>
#include <porttime.h>

namespace {

PmTimestamp portTime(void*) { return Pt_Time(); }

}  // namespace

qelPortMidiInput::~qelPortMidiInput() { close(); }

int32_t qelPortMidiInput::countDevices() {
  // Tried again on the next call if it fails; the flag lets terminate() match a successful
  // initialisation only.
  if (!m_bInitialized) m_bInitialized = Pm_Initialize() == pmNoError;
  return Pm_CountDevices();
}

bool qelPortMidiInput::deviceInfo(int32_t id, qelMidiDeviceInfo& info) {
  const PmDeviceInfo* pm = Pm_GetDeviceInfo(id);
  if (!pm) return false;
  info.name = pm->name ? pm->name : "";
  info.interfaceName = pm->interf ? pm->interf : "";
  info.input = pm->input != 0;
  info.output = pm->output != 0;
  return true;
}

int32_t qelPortMidiInput::defaultInputDevice() { return Pm_GetDefaultInputDeviceID(); }

int32_t qelPortMidiInput::open(int32_t device, int32_t bufferSize) {
  // portTime() reads this clock for the event timestamps, so it must run before the stream opens.
  if (!Pt_Started()) Pt_Start(1, nullptr, nullptr);
  PortMidiStream* stream = nullptr;
  const PmError err = Pm_OpenInput(&stream, device, nullptr, bufferSize, &portTime, nullptr);
  if (err != pmNoError) return err;
  m_pStream = stream;
  return 0;
}

// Pm_Poll() reports errors as negative numbers, which count here as an empty queue.
bool qelPortMidiInput::poll() { return m_pStream && Pm_Poll(m_pStream) > 0; }

bool qelPortMidiInput::read(uint32_t& message, int32_t& timestamp) {
  PmEvent event;
  if (!m_pStream || Pm_Read(m_pStream, &event, 1) != 1) return false;
  message = static_cast<uint32_t>(event.message);
  timestamp = event.timestamp;
  return true;
}

void qelPortMidiInput::close() {
  if (m_pStream) Pm_Close(m_pStream);
  m_pStream = nullptr;
}

void qelPortMidiInput::terminate() {
  if (m_bInitialized) Pm_Terminate();
  m_bInitialized = false;
}
