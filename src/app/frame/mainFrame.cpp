#include "app/frame/mainFrame.h"

#include "app/audio/qelHostApiNames.h"
#include "app/dialogs/Audiodevices.h"
#include "app/dialogs/Mididevices.h"
#include "app/frame/qelProgramRestart.h"
#include "app/frame/qelSystemsCheck.h"
#include "app/main/MyApp.h"
#include "app/midi/qelPortMidiInput.h"
#include "app/splash/qelSplash.h"
#include "engine/qelAboutText.h"
#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelRegularFile.h"
#include "gui/framework/header/chainHeaderPanel.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/midimap/qelMidiLearner.h"

#include <portaudio.h>
#include <wx/dir.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xrc/xmlres.h>

#ifdef __WXGTK3__
#include <gdk/gdk.h>
#endif

namespace {

constexpr int kMidiTimerId = 100;
constexpr int kStartAudioTimerId = 101;
constexpr int kCpuTimerId = 103;
constexpr int kStartAudioRetryMs = 250;

}  // namespace

wxBEGIN_EVENT_TABLE(mainFrame, wxFrame)
  EVT_MENU(wxID_EXIT, mainFrame::OnQuit)
  EVT_CLOSE(mainFrame::OnClose)
  EVT_MENU(wxID_ABOUT, mainFrame::OnAbout)
  EVT_MENU(XRCID("IDS_AUDIO_DEVICES"), mainFrame::OnAudioDevices)
  EVT_BUTTON(XRCID("IDS_AUDIO_DEVICES"), mainFrame::OnAudioDevices)
  EVT_MENU(XRCID("IDS_MIDI_DEVICES"), mainFrame::OnMidiDevices)
  EVT_BUTTON(XRCID("IDS_MIDI_DEVICES"), mainFrame::OnMidiDevices)
  EVT_MENU(XRCID("IDS_MIDI_MAP"), mainFrame::OnMidiMap)
  EVT_MENU(XRCID("IDS_SAVE_SNAPSHOTS"), mainFrame::OnSaveSnapshots)
  EVT_TIMER(kMidiTimerId, mainFrame::OnTimerMidi)
  EVT_TIMER(kStartAudioTimerId, mainFrame::OnTimerStartAudio)
  EVT_TIMER(kCpuTimerId, mainFrame::OnTimerCpu)
  EVT_MENU(XRCID("IDS_USERGUIDE"), mainFrame::OnUserguide)
  EVT_BUTTON(XRCID("IDS_USERGUIDE"), mainFrame::OnUserguide)
wxEND_EVENT_TABLE()

mainFrame::mainFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN, "frame"),
      m_audio(g_pMyApp->m_preferences, g_pMyApp->m_wrapper),
      m_midi(std::make_unique<qelPortMidiInput>(), g_pMyApp->m_preferences, g_pMyApp->m_wrapper),
      m_sTitle(title) {
  // Read through the opener: a pipe of the icon's name is passed over, never waited on.
  if (const int fd = qelRegularFile::open(qelSkinFile("/skins/live.ico").utf8_string()); fd >= 0) {
    wxFileInputStream in(fd);  // takes the descriptor
    wxImage image;
    if (image.LoadFile(in, wxBITMAP_TYPE_ICO)) {
      wxIcon icon;
      icon.CopyFromBitmap(wxBitmap(image));
      SetIcon(icon);
    }
  }
  buildMenus();
  // MIDI learn tells the user when there is no input to learn from.
  qelMidiLearner::setInputOpenQuery([this] { return m_midi.isOpen(); });

  new qelSplash(this, qelSkinFile("/skins/splash.jpg"), 2000, 6000);
  auto addLine = [](const std::string& text) {
    if (g_pQelSplash) g_pQelSplash->addLine(text);
  };
  auto replaceLastLine = [](const std::string& text) {
    if (g_pQelSplash) g_pQelSplash->replaceLastLine(text);
  };
  // The title drops the load at once, not only after the user has answered.
  auto restart = [] {
    g_pMyApp->saveChain();
    g_pMyApp->m_preferences.save();
    qelRestartProgram();
  };
  m_audio.setHooks({addLine, replaceLastLine, [this] { chooseAudioDevices(); },
                    [this] { SetTitle(titleWithLoad(m_sTitle, -1.0, false, true)); }, restart});
  m_midi.setHooks({addLine, replaceLastLine});
  showStartupLines();
  qelSystemsCheck();

  m_pStartAudioTimer = std::make_unique<wxTimer>(this, kStartAudioTimerId);
  if (!m_pStartAudioTimer->StartOnce(2500)) QEL_LOG(QEL_LOG_ERROR, "Could not start timer");

  m_audio.block().wrapper = &g_pMyApp->m_wrapper;
  g_pMyApp->m_wrapper.setExternalSampleRate(44100.0f);
  g_pMyApp->m_wrapper.setChannels(2);

  m_cpuTimer.SetOwner(this, kCpuTimerId);
  m_cpuTimer.Start(250);
}

mainFrame::~mainFrame() {
  m_cpuTimer.Stop();
  m_pStartAudioTimer.reset();
  // The chain is kept before anything of the audio is torn down, which a dead audio
  // server can make fail.
  g_pMyApp->saveChain();
  m_audio.stopAudio();
  m_audio.unprepareAudioSubSystem();
  stopMidi();
  m_midi.unprepareMidiSubSystem();
  qelMidiLearner::setInputOpenQuery(nullptr);
}

void mainFrame::buildMenus() {
  auto* file = new wxMenu;
  file->Append(XRCID("IDS_AUDIO_DEVICES"), _("Audio devices"), _("Audio devices"));
  file->Append(XRCID("IDS_MIDI_DEVICES"), _("MIDI devices"), _("MIDI devices"));
  file->Append(XRCID("IDS_MIDI_MAP"), _("MIDI mapping"), _("MIDI mapping"));
  if (qelIsLogging()) file->Append(XRCID("IDS_SAVE_SNAPSHOTS"), _("Save snapshots"), _("Save snapshots"));
  file->Append(wxID_EXIT, _("E&xit\tAlt-X"), _("Quit this program"));
  // The program has no web site of its own: its guide is its page.
  auto* help = new wxMenu;
  help->Append(wxID_ABOUT, _("&About..."), "");
  help->Append(XRCID("IDS_USERGUIDE"), _("Userguide"), _("Userguide"));
  auto* bar = new wxMenuBar;
  bar->Append(file, _("&File"));
  bar->Append(help, _("&Help"));
  SetMenuBar(bar);
}

void mainFrame::showStartupLines() {
  II_miscNativeAccess* engine = g_pMyApp->m_wrapper.currentEngine();
  auto add = [](const std::string& text) {
    if (g_pQelSplash) g_pQelSplash->addLine(text);
  };
  add(engine->getTitle());
  add(" ");
  add(qelPrecisionLine(engine->is64BitDSP()));
  add(" ");
  add("Portaudio version: " + std::to_string(Pa_GetVersion()));
  add(" ");
  add(engine->getCreditsThanks());
  add(engine->getCreditsLibraries());
  add(" ");
  if (qelIsLogging()) {
    add(_("Logging is turned on").ToStdString());
    add(" ");
  }
}

wxString mainFrame::titleWithLoad(const wxString& title, double loadPercent, bool streamOpen, bool audioFailed) {
  if (!streamOpen) return audioFailed ? title + " - no audio" : title;
  return title + wxString::Format(" - CPU: %.1f %%", loadPercent);
}

void mainFrame::OnTimerCpu(wxTimerEvent&) {
  m_audio.checkStream();
  II_miscNativeAccess* engine = g_pMyApp->m_wrapper.currentEngine();
  const bool open = m_audio.stream() != nullptr;
  const double load = open ? m_audio.cpuLoadPercent() : -1.0;
  if (engine) engine->showCPULoad(static_cast<float>(load));
  SetTitle(titleWithLoad(m_sTitle, load, open, m_audio.audioFailed()));
}

void mainFrame::OnTimerStartAudio(wxTimerEvent&) {
  // A box of the start (a data folder or a log that cannot be written) may still wait for
  // its answer: a first start's device dialog opened over it would leave it unanswerable
  // until the dialog closed. The audio starts once the box is answered. On a loaded
  // machine this timer can come before the window's first show has released the held
  // boxes: it waits for them too.
  if (qelMessageIsShowing() || (g_pMyApp != nullptr && g_pMyApp->startBoxesWaiting())) {
    m_pStartAudioTimer->StartOnce(kStartAudioRetryMs);
    return;
  }
  m_pStartAudioTimer.reset();
  m_audio.prepareAudioSubSystem();
  if (!m_audio.startedByPrepare()) m_audio.startAudio();
  m_midi.prepareMidiSubSystem();
  startMidi();
}

void mainFrame::chooseAudioDevices() {
  wxCommandEvent none;
  OnAudioDevices(none);
}

void mainFrame::OnAudioDevices(wxCommandEvent&) {
  // A stream whose devices stay as they were is left open: on JACK a new one would come
  // with new port names and without the user's connections.
  m_audio.beginDeviceChoice();
  qelAudioCallbackBlock& b = m_audio.block();
  QEL_LOG(QEL_LOG_VERBOSE, "Before Audiodevices dialog. in: %d, out: %d, api: %d", b.deviceIn, b.deviceOut,
          m_audio.m_iTechnology);
  {
    const std::string note = m_audio.deviceDialogNote();
    if (!note.empty()) QEL_LOG(QEL_LOG_STATUS, "The audio devices dialog says: %s", note.c_str());
    Audiodevices dialog(this, 10000, _("Audio devices"), wxDefaultPosition, wxSize(300, 16));
    dialog.setValues(&m_audio.m_iTechnology, &b.deviceIn, &b.deviceOut, &b.sampleRate, &b.bufferMultiplier, note);
    dialog.ShowModal();
  }
  QEL_LOG(QEL_LOG_VERBOSE, "After Audiodevices dialog. in: %d, out: %d, api: %d", b.deviceIn, b.deviceOut,
          m_audio.m_iTechnology);
  m_audio.endDeviceChoice();
}

void mainFrame::OnMidiDevices(wxCommandEvent&) {
  Mididevices dialog(this, 10000, _("MIDI devices"), wxDefaultPosition, wxSize(300, -1));
  dialog.setValue(&m_midi.m_iDevice, m_midi.input());
  dialog.ShowModal();
  g_pMyApp->m_preferences.setInt("midi device in", m_midi.m_iDevice);
  stopMidi();
  startMidi();
}

bool mainFrame::startMidi() {
  if (m_midi.isOpen()) return true;
  if (!m_midi.startMidi()) return false;
  m_pMidiTimer = std::make_unique<wxTimer>(this, kMidiTimerId);
  if (!m_pMidiTimer->StartOnce(20)) QEL_LOG(QEL_LOG_ERROR, "Could not start timer");
  return true;
}

bool mainFrame::stopMidi() {
  if (!m_midi.isOpen()) return false;
  m_pMidiTimer.reset();
  return m_midi.stopMidi();
}

void mainFrame::OnTimerMidi(wxTimerEvent&) {
  if (!m_midi.isOpen() || !m_pMidiTimer) return;
  m_pMidiTimer->Stop();
  m_midi.drain();
  m_pMidiTimer->Start(20);
}

void mainFrame::OnQuit(wxCommandEvent&) { Close(true); }

void mainFrame::OnClose(wxCloseEvent& event) {
  // Saved while the window is still up, so that a chain that cannot be saved (a full
  // disk) is told over it; the destructor's call then does nothing.
  g_pMyApp->saveChain();
  // The window leaves as soon as the chain is kept. What follows (the stream's stop, the
  // audio and MIDI libraries let go, the modules freed) shows nothing, and on a busy
  // machine the still shown rack would repaint meanwhile, each repaint a round trip to the
  // display server, before the teardown even starts.
  Hide();
#ifdef __WXGTK3__
  // The teardown runs before the toolkit next sends its requests on.
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
#endif
  event.Skip();
}

void mainFrame::OnAbout(wxCommandEvent&) {
  if (II_miscNativeAccess* engine = g_pMyApp->m_wrapper.currentEngine()) engine->OnOpenAbout(this);
}

void mainFrame::OnMidiMap(wxCommandEvent&) { g_pMyApp->m_wrapper.openMidiMap(this, -1, -1); }

void mainFrame::OnUserguide(wxCommandEvent&) {
  // The same guide, found and opened the same way as the chain header's HELP key.
  II_miscNativeAccess* engine = g_pMyApp->m_wrapper.currentEngine();
  chainHeaderPanel::openUserGuide(engine != nullptr ? engine->getUserGuideName() : std::string("userguide.pdf"));
}

void mainFrame::OnSaveSnapshots(wxCommandEvent&) {
  qelFormatWrapper& wrapper = g_pMyApp->m_wrapper;
  wrapper.benchmarkModules();
  std::string folder = qelInstallationDir();
  if (folder.empty()) return;
  qelStripLastPathComponent(folder);
  folder += "/docs/skins";
  if (!wxDir::Exists(wxString::FromUTF8(folder))) return;
  const std::string thanks = wrapper.getCreditsThanks();
  const std::string libraries = wrapper.getCreditsLibraries();
  qelAtomicFile::writeWhole(folder + "/credits.txt", thanks.data(), thanks.size());
  qelAtomicFile::writeWhole(folder + "/copyrights.txt", libraries.data(), libraries.size());
}
