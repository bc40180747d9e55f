#pragma once

#include "app/audio/qelAudioHost.h"
#include "app/midi/qelMidiHost.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <string>

// The host's main window: menus, the start-up splash and check, and three
// timers: 101 opens audio and MIDI once, 103 shows the audio CPU load in the
// title, 100 polls MIDI. It owns the audio stream and the MIDI input.
class mainFrame : public wxFrame {
 public:
  explicit mainFrame(const wxString& title);
  ~mainFrame() override;

  qelAudioHost& audio() { return m_audio; }
  qelMidiHost& midi() { return m_midi; }

  void OnAudioDevices(wxCommandEvent& event);
  // The title with the load of a running stream; without one, " - no audio" once a stream
  // failed to open or was lost (audioFailed), the plain title before (also while the
  // first device dialog is open).
  static wxString titleWithLoad(const wxString& title, double loadPercent, bool streamOpen, bool audioFailed);

 private:
  void OnQuit(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnMidiDevices(wxCommandEvent& event);
  void OnMidiMap(wxCommandEvent& event);
  void OnSaveSnapshots(wxCommandEvent& event);
  void OnUserguide(wxCommandEvent& event);
  void OnTimerMidi(wxTimerEvent& event);
  void OnTimerStartAudio(wxTimerEvent& event);
  void OnTimerCpu(wxTimerEvent& event);
  void buildMenus();
  void showStartupLines();
  void chooseAudioDevices();
  bool startMidi();
  bool stopMidi();

  qelAudioHost m_audio;
  qelMidiHost m_midi;
  std::unique_ptr<wxTimer> m_pMidiTimer;
  std::unique_ptr<wxTimer> m_pStartAudioTimer;
  wxTimer m_cpuTimer;
  wxString m_sTitle;

  wxDECLARE_EVENT_TABLE();
};
