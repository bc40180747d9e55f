/*
 * Finds the MIDI inputs, opens the chosen one and passes its queued events on to the engine, with
 * the library hidden behind qelMidiInput. prepareMidiSubSystem() settles m_iDevice, startMidi()
 * opens that device, and drain() then empties the queue into m_target. stopMidi() has to run
 * before unprepareMidiSubSystem(), because it closes nothing once m_bPrepared is false.
 */
#include "app/midi/qelMidiHost.h"

#include "app/prefs/qelPref.h"
#include "engine/II_miscNativeAccess.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <wx/intl.h>

#include <chrono>
#include <cstdio>
#include <thread>

qelMidiHost::qelMidiHost(std::unique_ptr<qelMidiInput> input, qelPref& preferences, II_miscNativeAccess& target)
    : m_pInput(std::move(input)), m_pref(preferences), m_target(target) {}

bool qelMidiHost::prepareMidiSubSystem() {
  if (m_bPrepared) return true;
  // Set before the search, so a second call neither lists the devices nor reads the preference
  // again until unprepareMidiSubSystem() clears it.
  m_bPrepared = true;
  if (m_hooks.addLine) m_hooks.addLine(wxGetTranslation("Finding midi devices...").ToStdString());
  const int32_t count = m_pInput->countDevices();
  QEL_LOG(QEL_LOG_STATUS, "Finding MIDI devices");
  QEL_LOG(QEL_LOG_TEXTDUMP, "Midi device counts: %d", count);
  int32_t inputs = 0;
  for (int32_t id = 0; id < count; ++id) {
    qelMidiDeviceInfo info;
    // Ids number outputs as well, so they can differ from the count: with an output at 0 and an
    // input at 1, inputs ends as 1 and the id to open is 1.
    if (!m_pInput->deviceInfo(id, info) || !info.input) continue;
    ++inputs;
    if (m_hooks.replaceLastLine) {
      m_hooks.replaceLastLine(info.name);
      // Holds each name for 15 ms before the next one replaces it; four inputs add 60 ms to the
      // start.
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    QEL_LOG(QEL_LOG_TEXTDUMP, "DEVICE: %d,   %s, %s, input:%s, output:%s", id, info.name.c_str(),
            info.interfaceName.c_str(), info.input ? "YES" : "no", info.output ? "YES" : "no");
  }
  if (m_hooks.replaceLastLine) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char line[128];
    std::snprintf(line, sizeof line, wxGetTranslation("%d midi input devices found").ToStdString().c_str(), inputs);
    m_hooks.replaceLastLine(line);
  }
  m_iDevice = m_pref.getInt("midi device in", m_pInput->defaultInputDevice());
  // Overrides a stored choice, so startMidi() returns quietly instead of raising an error box; the
  // preference itself keeps its value.
  if (inputs == 0) {
    QEL_LOG(QEL_LOG_STATUS, "No midi input devices, disabling midi...");
    m_iDevice = -1;
  }
  return true;
}

bool qelMidiHost::startMidi() {
  if (m_pInput->isOpen()) return true;
  if (m_iDevice == -1) {
    QEL_LOG(QEL_LOG_STATUS, "No midi device selected. Will not use midi.");
    return false;
  }
  QEL_LOG(QEL_LOG_STATUS, "MIDI device %d selected. Starting...", m_iDevice);
  const int32_t err = m_pInput->open(m_iDevice, kQueueEvents);
  if (err != 0) {
    qelMidiDeviceInfo info;
    m_pInput->deviceInfo(m_iDevice, info);
    QEL_LOG(QEL_LOG_ERROR, "Could not open MIDI device %s", info.name.c_str());
    qelMessage(kQelBoxOkError, "Could not open MIDI device %s.\nError code %d", info.name.c_str(), err);
    return false;
  }
  return true;
}

int32_t qelMidiHost::drain() {
  int32_t delivered = 0;
  // The limit counts attempts, so a failed read uses one up too and the loop ends even if poll()
  // stays true.
  for (int32_t attempt = 0; attempt < kMaxEventsPerDrain && m_pInput->poll(); ++attempt) {
    uint32_t message = 0;
    int32_t timestamp = 0;
    if (!m_pInput->read(message, timestamp)) continue;
    ++delivered;
    // The status sits in the lowest byte: 0x00643C90 gives status 0x90, data1 0x3C and data2 0x64.
    const int32_t status = message & 0xFF, data1 = (message >> 8) & 0xFF, data2 = (message >> 16) & 0xFF;
    QEL_LOG(QEL_LOG_VERBOSE, "MIDI event: time %ld, %2lx %2lx %2lx", static_cast<long>(timestamp),
            static_cast<unsigned long>(status), static_cast<unsigned long>(data1), static_cast<unsigned long>(data2));
    m_target.receiveMidi(status, data1, data2);
  }
  return delivered;
}

bool qelMidiHost::stopMidi() {
  if (!m_bPrepared || !m_pInput->isOpen()) return false;
  m_pInput->close();
  return true;
}

bool qelMidiHost::unprepareMidiSubSystem() {
  if (m_bPrepared) {
    m_bPrepared = false;
    m_pInput->terminate();
  }
  return true;
}
