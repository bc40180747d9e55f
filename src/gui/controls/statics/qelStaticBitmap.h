#pragma once

// One picture file from the skin over the panel background, at the control's opacity
// and recoloured by its HSL shifts. The file's path (relative to the data directory)
// is kept as the skin path.

#include "gui/controls/qelControl.h"

#include <memory>

class qelStaticBitmap : public qelControl {
 public:
  qelStaticBitmap();
  qelStaticBitmap(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelStaticBitmap() override;

  // Takes the path unchanged; a loaded picture stays until freeBitmaps.
  void setBitmapFile(const wxString& path);

  void applyHslModifiers() override;
  bool loadBitmaps() override;
  bool freeBitmaps() override;
  bool OnDoComposeBitmap() override;

  std::unique_ptr<qelBitmap> m_pPicture;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelStaticBitmap);
};
