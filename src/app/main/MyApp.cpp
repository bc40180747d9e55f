#include "app/main/MyApp.h"

#include "app/audio/qelAudioSettings.h"
#include "app/frame/mainFrame.h"
#include "app/main/qelLiveChainFile.h"
#include "app/main/qelLiveChainKeeper.h"
#include "app/main/qelProgramHooks.h"
#include "app/ui/qelWxMessagePresenter.h"
#include "framework/qelAppPaths.h"
#include "framework/qelHeldMessagePresenter.h"
#include "framework/qelLeftTemporaries.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelShiftKey.h"
#include "modules/vsthost/qelVSThost.h"
#include "platform/qelPlatformPaths.h"
#include "platform/qelProduct.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

MyApp* g_pMyApp = nullptr;

namespace {

// The engine's window area: keeps the size it was made with as its best size.
class wxPanelDiscrete : public wxPanel {
 public:
  wxPanelDiscrete(wxWindow* parent, const wxSize& size)
      : wxPanel(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE | wxCLIP_CHILDREN, "panel"), m_size(size) {}
  wxSize DoGetBestSize() const override { return m_size; }

 private:
  wxSize m_size;
};

}  // namespace

MyApp::MyApp() = default;

MyApp::~MyApp() = default;

bool MyApp::OnInit() {
  g_pMyApp = this;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);

  // Before anything reads or writes the data folder (the session log, the options, the
  // preferences): a folder another program runs on is left to it whole.
  const std::string folder = qelPlatformInstallationDir();
  if (m_folderLock.take(folder) == qelDataFolderLock::State::HeldElsewhere) {
    qelWxMessagePresenter().showModal(qelDataFolderLock::runningText(folder), qelProduct::kProductName,
                                      kQelBoxOkInfo);
    return false;
  }

  m_pHooks = std::make_unique<qelProgramHooks>(m_wrapper);
  qelSetShiftKeyDown(wxGetKeyState(WXK_SHIFT));

  // The chains read from here to the end of start-up open their plug-ins only where a
  // plug-in that crashes while it opens can be survived at the next start.
  qelVSThost::setOpeningAtStart(true);
  // The engine settles the data directory and opens the log, then reads the first bank's
  // first program, which may hold plug-ins.
  m_wrapper.createEngine([] {
    // Under the folder's lock, with the log open: what a run ended while it saved left
    // half written is this program's own.
    qelLeftTemporaries::removeAtStart(qelDataDir());
    // Before any chain is read, the first program's too: a plug-in that ended the last run
    // while it opened is not opened again (its box waits for the window like the others).
    // Opened first, it would end every start, and its own note would hide the crash.
    qelVSThost::recoverInterruptedOpen();
  });
  m_wrapper.setOutputLimiter(true);
  m_wrapper.setPanelSwitch(true);

  m_preferences.setPath(qelDataFilePath("/preferences.dat"));
  m_preferences.load();

  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  engine->setChannels(qelAudioSettings::checkedChannels(m_preferences.getInt("audio device channels", 2)));
  engine->setExternalSampleRate(
      static_cast<float>(qelAudioSettings::checkedSampleRate(m_preferences.getInt("audio samplerate", 44100))));
  m_pHooks->liveChain().restore();
  // What the start read is on disk; what the user changes from here is written as it comes.
  m_pHooks->chainKeeper().start();

  const qelGuiSize size = engine->getGUISize();
  const std::string title = engine->getTitle();
  auto* frame = new mainFrame(wxString::FromUTF8(title));
  // What the restored chain and the first preparation had to say waits for the window.
  frame->Bind(wxEVT_SHOW, [this, frame](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) frame->CallAfter([this] { m_pHooks->heldPresenter().release(); });
  });
  frame->SetClientSize(size.width, size.height);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  frame->SetSizer(sizer);
  auto* panel = new wxPanelDiscrete(frame, wxSize(size.width, size.height));
  sizer->Add(panel, 0, wxEXPAND, 0);
  engine->createGUI(panel);
  frame->Fit();
  frame->Layout();
  frame->Centre(wxBOTH);
  // The chain has been read: the box about a plug-in that ended the last run can say
  // whether this chain held it.
  qelVSThost::tellInterruptedOpen();
  qelVSThost::setOpeningAtStart(false);
  return true;
}

void MyApp::saveChain() {
  if (m_bChainSaved) return;
  m_bChainSaved = true;
  if (!m_pHooks) return;
  m_pHooks->chainKeeper().stop();
  m_pHooks->liveChain().write();
}

bool MyApp::startBoxesWaiting() const { return m_pHooks && m_pHooks->heldPresenter().holding(); }

int MyApp::OnExit() {
  saveChain();
  m_wrapper.deleteEngines();
  return 0;
}
