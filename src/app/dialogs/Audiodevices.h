#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxButton;
class wxChoice;
class wxStaticText;

// The modal dialog in which the user picks the driver technology, the input
// and output devices and the sample rate. Each choice is written into the
// caller's variables the moment it is made.
class Audiodevices : public wxDialog {
 public:
  Audiodevices(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
               long style = wxDEFAULT_DIALOG_STYLE);
  ~Audiodevices() override;

  void setValues(int32_t* technology, int32_t* deviceIn, int32_t* deviceOut, int32_t* sampleRate,
                 int32_t* bufferMultiplier, const std::string& message);

 private:
  void CreateControls();
  void showHeader(const wxString& text);
  void refreshLists();
  void fillDeviceList(bool input);
  void showNoDevice(wxChoice* choice);
  void fillSampleRateList();
  void showServerRate();
  void OnTechnologySelected(wxCommandEvent& event);
  void OnInputSelected(wxCommandEvent& event);
  void OnOutputSelected(wxCommandEvent& event);
  void OnSampleRateSelected(wxCommandEvent& event);
  void OnControlPanelClick(wxCommandEvent& event);
  void OnDoneClick(wxCommandEvent& event);

  int32_t* m_pTechnology = nullptr;
  int32_t* m_pDeviceIn = nullptr;
  int32_t* m_pDeviceOut = nullptr;
  int32_t* m_pSampleRate = nullptr;
  int32_t* m_pBufferMultiplier = nullptr;
  wxStaticText* m_pHeader = nullptr;
  wxChoice* m_pTechnologyChoice = nullptr;
  wxChoice* m_pInputChoice = nullptr;
  wxChoice* m_pOutputChoice = nullptr;
  wxChoice* m_pSampleRateChoice = nullptr;
  wxStaticText* m_pRateNote = nullptr;  // the JACK server's rate, while JACK is chosen
  wxButton* m_pControlPanel = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(Audiodevices);
  wxDECLARE_EVENT_TABLE();

 public:
  Audiodevices() = default;
};
