#pragma once

// The impulse-response measurement: the module's magnitude (peak moved down to 0 dB) and
// phase, and its impulse response saved as a stereo 32-bit float impulse file.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

#include <cstdint>
#include <vector>

class II_miscCoreAccess;
class qelGraph;
class qelSlider;
class wxStaticText;

class TweakModuleIR : public qelTweakEditorFrame {
 public:
  TweakModuleIR() = default;
  TweakModuleIR(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  void set(II_miscCoreAccess* module);
  // The module's response to a unit impulse, interleaved stereo, before normalising.
  std::vector<float> renderImpulse(int32_t* frames, int32_t* channels);
  // Renders, normalises, trims and writes path (its extension forced to wav); true when
  // saved, else the user has been told why.
  bool saveTo(const wxString& path);
  // Where Save! starts: the data folder's impulses, whose files the cabinet
  // plays (made when missing); the home folder while no data folder is known.
  static wxString impulseFolder();
  // The selector's root for a save that starts in start: the home folder when start lies
  // below it, else the deepest folder that holds both.
  static wxString saveRoot(const wxString& start, const wxString& home);

  void OnRefreshClick(wxCommandEvent& event);
  void OnAlinearityScroll(wxScrollEvent& event);
  void OnSaveClick(wxCommandEvent& event);

  II_miscCoreAccess* m_pModule = nullptr;
  wxStaticText* m_pReadout = nullptr;
  qelGraph* m_pGraph = nullptr;
  qelSlider* m_pSlider = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleIR);
  wxDECLARE_EVENT_TABLE();
};
