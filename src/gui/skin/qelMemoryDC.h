#pragma once

// A memory device context for drawing into a qelBitmap with ordinary device-context
// calls. The bitmap's pixels are handed to the GUI library when it is selected and
// its colour bytes come back into the bitmap when it is let go (alpha stays).

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class qelBitmap;

class qelMemoryDC : public wxMemoryDC {
 public:
  qelMemoryDC();
  explicit qelMemoryDC(qelBitmap* bitmap);
  ~qelMemoryDC() override;

  // Lets go of the current bitmap (taking its drawing back) and selects another; null selects none.
  void selectBitmap(qelBitmap* bitmap);

 private:
  void releaseBitmap();

  qelBitmap* m_pTarget = nullptr;  // the bitmap being drawn, not owned
  wxBitmap m_native;               // its pixels while selected

  wxDECLARE_DYNAMIC_CLASS(qelMemoryDC);
};
