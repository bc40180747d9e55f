/*
 * Fills the dialog's lists from PortAudio and writes the picks straight into the caller's
 * variables. The constructor only builds empty controls; setValues must follow before the dialog
 * is shown, because the handlers write through the pointers it stores, and those variables must
 * outlive the dialog. A list entry carries its number as client data, so handlers read that number
 * and not the position in the list. A change of technology rebuilds everything below it, and a
 * change of input rebuilds the output list. PortAudio has to be initialized throughout.
 */
#include "app/dialogs/Audiodevices.h"

#include "app/audio/qelAudioDeviceList.h"
#include "app/audio/qelAudioSettings.h"
#include "app/audio/qelDeviceValue.h"
#include "app/audio/qelSampleRateText.h"
#include "app/audio/qelHostApiNames.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/framework/modal/qelMessageWrap.h"

#include <portaudio.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
// The event table finds the controls by these ids, so CreateControls must create them with the
// same ones.
enum : int {
  kTechnologyId = 10001,
  kInputId = 10002,
  kOutputId = 10003,
  kDoneId = 10004,
  kControlPanelId = 10005,
  kHeaderId = 10006,
  kSampleRateId = 10007,
  kRateNoteId = 10008,
};
// The texts above and below the choices wrap at about the choices' width, so that a long
// note does not stretch the dialog.
constexpr int kTextWidth = 280;
// What the dialog's frame and borders take of the screen's width beside its widest text.
constexpr int kScreenMargin = 60;

// With nothing selected the answer is 0, which a caller cannot tell from an entry whose value is
// 0.
int32_t clientValue(wxChoice* choice) {
  const int sel = choice->GetSelection();
  return sel == wxNOT_FOUND ? 0 : static_cast<int32_t>(reinterpret_cast<intptr_t>(choice->GetClientData(sel)));
}
// The number itself is stored in the pointer, so there is nothing to free, and a negative value
// such as -1 comes back unchanged.
void* asClientData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(Audiodevices, wxDialog);

wxBEGIN_EVENT_TABLE(Audiodevices, wxDialog)
  EVT_CHOICE(kTechnologyId, Audiodevices::OnTechnologySelected)
  EVT_CHOICE(kInputId, Audiodevices::OnInputSelected)
  EVT_CHOICE(kOutputId, Audiodevices::OnOutputSelected)
  EVT_CHOICE(kSampleRateId, Audiodevices::OnSampleRateSelected)
  EVT_BUTTON(kControlPanelId, Audiodevices::OnControlPanelClick)
  EVT_BUTTON(kDoneId, Audiodevices::OnDoneClick)
wxEND_EVENT_TABLE()

Audiodevices::Audiodevices(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  // Keeps the command events of the choices and buttons from travelling on to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  // The close box and Escape end the dialog like Done (the choice is kept when made).
  SetEscapeId(kDoneId);
  qelDialogEscape::attach(*this, kDoneId);
  // Fits the window to its controls and makes that its smallest size; centring comes after, when
  // the size is known.
  GetSizer()->SetSizeHints(this);
  Centre();
}

Audiodevices::~Audiodevices() = default;

void Audiodevices::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  m_pHeader = new wxStaticText(this, kHeaderId, _("Please select your devices."));
  m_pHeader->Wrap(kTextWidth);
  top->Add(m_pHeader, 0, wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Driver technology")), 0, wxALL, 5);
  m_pTechnologyChoice = new wxChoice(this, kTechnologyId, wxDefaultPosition, wxSize(250, -1));
  top->Add(m_pTechnologyChoice, 0, wxGROW | wxALL, 5);
  top->Add(5, 5, 0, wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Input device")), 0, wxALL, 5);
  m_pInputChoice = new wxChoice(this, kInputId);
  top->Add(m_pInputChoice, 0, wxGROW | wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Output device")), 0, wxALL, 5);
  m_pOutputChoice = new wxChoice(this, kOutputId);
  top->Add(m_pOutputChoice, 0, wxGROW | wxALL, 5);
  top->Add(5, 5, 0, wxALL, 5);
  auto* rateRow = new wxBoxSizer(wxHORIZONTAL);
  rateRow->Add(new wxStaticText(this, wxID_STATIC, _("Samplerate")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pSampleRateChoice = new wxChoice(this, kSampleRateId);
  m_pSampleRateChoice->SetToolTip(_("Please select one of the standard sample rates."));
  m_pSampleRateChoice->SetHelpText(_("Please select one of the standard sample rates."));
  rateRow->Add(m_pSampleRateChoice, 0, wxALL, 5);
  top->Add(rateRow, 0, wxALIGN_RIGHT | wxALL, 5);
  m_pRateNote = new wxStaticText(this, kRateNoteId, "");
  // A hidden window takes no room in the sizer, so the note leaves no gap until showServerRate has
  // something to say.
  m_pRateNote->Hide();
  top->Add(m_pRateNote, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_pControlPanel = new wxButton(this, kControlPanelId, _("Control panel..."));
  buttons->Add(m_pControlPanel, 0, wxALL, 5);
  buttons->Add(new wxButton(this, kDoneId, _("Done")), 0, wxALL, 5);
  // Done keeps the bottom right corner however wide the notes make the dialog.
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void Audiodevices::setValues(int32_t* technology, int32_t* deviceIn, int32_t* deviceOut, int32_t* sampleRate,
                             int32_t* bufferMultiplier, const std::string& message) {
  m_pTechnology = technology;
  m_pDeviceIn = deviceIn;
  m_pDeviceOut = deviceOut;
  m_pSampleRate = sampleRate;
  m_pBufferMultiplier = bufferMultiplier;
  m_pTechnologyChoice->Clear();
  // Stops at the first empty name and skips technologies this PortAudio build lacks. Position and
  // type can therefore differ: if types 1 and 2 are missing, type 3 sits at position 0, which is
  // why the type is stored with the entry.
  for (int type = 1; type < kHostApiNameCount && g_hostApiNames[type][0] != '\0'; ++type)
    if (Pa_HostApiTypeIdToHostApiIndex(static_cast<PaHostApiTypeId>(type)) != paHostApiNotFound)
      m_pTechnologyChoice->Append(g_hostApiNames[type], asClientData(type));
  // Selected by name; if the stored technology is not in the list, nothing is selected and both
  // device lists show the no-device entry.
  m_pTechnologyChoice->SetStringSelection(qelHostApiName(*m_pTechnology));
  showHeader(wxString::FromUTF8(message));
  Layout();
  GetSizer()->Fit(this);
  refreshLists();
}

// Wrapped at the choices' width, but a word wider than that (a data folder's path) stays
// whole on its own line: the dialog grows to it, as far as the screen lets it.
void Audiodevices::showHeader(const wxString& text) {
  // Measures in the header's own font, so that the wrapping fits what is drawn.
  const auto measure = [this](const wxString& s) { return m_pHeader->GetTextExtent(s).GetWidth(); };
  const int display = wxDisplay::GetFromWindow(this);
  // A window not yet on a display is measured against the first one. A work area 1920 wide leaves
  // 1860 for the text.
  const int screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().GetWidth();
  const int width = qelMessageWrap::widthForWords(text, kTextWidth, screen - kScreenMargin, measure);
  m_pHeader->SetLabel(qelMessageWrap::wrap(text, width, measure));
}

void Audiodevices::refreshLists() {
  // Input goes first: filling it may replace the caller's input value, which the output list is
  // then built from. The server's rate comes last because it reads the output value that the
  // second fill may have replaced.
  fillDeviceList(true);
  fillDeviceList(false);
  m_pControlPanel->Enable(*m_pTechnology == kHostApiAsio);
  fillSampleRateList();
  showServerRate();
}

// A JACK server opens at its own rate only; the dialog says which before the stream fails.
void Audiodevices::showServerRate() {
  int32_t serverRate = 0;
  if (*m_pTechnology == kHostApiJack) {
    const int32_t index = qelDeviceValue::deviceIndex(*m_pDeviceOut);
    const PaDeviceInfo* info = index < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(index) : nullptr;
    // The stored device may belong to another technology, whose default rate says nothing about
    // the server. The rate then stays 0, which gives an empty note and hides it.
    if (info && info->hostApi == Pa_HostApiTypeIdToHostApiIndex(paJACK))
      serverRate = static_cast<int32_t>(info->defaultSampleRate);
  }
  const std::string note = qelSampleRateText::serverNote(serverRate);
  m_pRateNote->SetLabel(wxString::FromUTF8(note));
  // Wrap puts line breaks into the label now set, so it has to be repeated after each SetLabel.
  m_pRateNote->Wrap(kTextWidth);
  m_pRateNote->Show(!note.empty());
  Layout();
  GetSizer()->Fit(this);
}

void Audiodevices::fillDeviceList(bool input) {
  wxChoice* choice = input ? m_pInputChoice : m_pOutputChoice;
  int32_t* target = input ? m_pDeviceIn : m_pDeviceOut;
  choice->Clear();
  // Undoes the disabling by showNoDevice from an earlier fill.
  choice->Enable(true);
  // The caller's device value is left as it was in this case.
  if (m_pTechnologyChoice->GetSelection() == wxNOT_FOUND) {
    showNoDevice(choice);
    return;
  }
  const int32_t technology = clientValue(m_pTechnologyChoice);
  const PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(static_cast<PaHostApiTypeId>(technology));
  std::vector<qelAudioDeviceDescription> devices;
  // Collects every device of the technology, whichever way it carries sound; the build step
  // receives both channel counts and the direction. The index i counts over all technologies, so
  // it is stored with the device.
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info && info->hostApi == api)
      devices.push_back({i, info->name ? info->name : "", info->maxInputChannels, info->maxOutputChannels});
  }
  // The input value is passed for the output list too, which is why a new input calls for a
  // refill. The value that comes back replaces the caller's, so a fill alone can change the device
  // without a pick by the user.
  const auto list = qelAudioDeviceList::build(technology, devices, input, *m_pDeviceIn, *target);
  for (const auto& entry : list.entries) choice->Append(wxString::FromUTF8(entry.label), asClientData(entry.value));
  if (list.selection >= 0) choice->SetSelection(list.selection);
  else showNoDevice(choice);
  *target = list.value;
}

// A blank box would look like a fault of the dialog; nothing can be picked from it.
void Audiodevices::showNoDevice(wxChoice* choice) {
  choice->Append(_(qelAudioDeviceList::kNoDevice), asClientData(-1));
  choice->SetSelection(0);
  // A disabled choice sends no event, so the -1 of this entry does not reach the caller through
  // the handlers.
  choice->Enable(false);
}

void Audiodevices::fillSampleRateList() {
  m_pSampleRateChoice->Clear();
  for (size_t i = 0; i < std::size(qelAudioSettings::kSampleRates); ++i) {
    m_pSampleRateChoice->Append(qelSampleRateText::label(qelAudioSettings::kSampleRates[i]),
                                asClientData(qelAudioSettings::kSampleRates[i]));
    // A rate that is not in the table leaves the box without a selection, and the caller's value
    // stays until the user picks one.
    if (qelAudioSettings::kSampleRates[i] == *m_pSampleRate) m_pSampleRateChoice->SetSelection(static_cast<int>(i));
  }
}

void Audiodevices::OnTechnologySelected(wxCommandEvent&) {
  *m_pTechnology = clientValue(m_pTechnologyChoice);
  // The new technology must be stored before this, since the control panel button and the rate
  // note are set from the caller's variable.
  refreshLists();
}

void Audiodevices::OnInputSelected(wxCommandEvent&) {
  *m_pDeviceIn = clientValue(m_pInputChoice);
  // The input list itself stays as it is; only the output list depends on the input picked.
  fillDeviceList(false);
}

void Audiodevices::OnOutputSelected(wxCommandEvent&) { *m_pDeviceOut = clientValue(m_pOutputChoice); }

void Audiodevices::OnSampleRateSelected(wxCommandEvent&) { *m_pSampleRate = clientValue(m_pSampleRateChoice); }

// Driver control panels exist only for a technology this platform does not have.
void Audiodevices::OnControlPanelClick(wxCommandEvent&) {}

// Nothing is left to copy here, as the picks are already stored; there is no way out that restores
// the earlier values.
void Audiodevices::OnDoneClick(wxCommandEvent&) { EndModal(0); }
