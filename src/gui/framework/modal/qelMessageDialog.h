#pragma once

// The borderless skinned message box: one composed picture (background, icon, text,
// bevel) and skinned labels as buttons. It stands on the main GUI's modal stack while
// it exists; the caller runs it modally and destroys it.

#include "gui/framework/modal/autoModalWindow.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class qelBitmap;
class qelStaticText;

class qelMessageDialog : public wxDialog, public autoModalWindow {
 public:
  qelMessageDialog(wxWindow* parent, long style, const wxString& text);
  ~qelMessageDialog() override;

  const std::vector<qelStaticText*>& buttonLabels() const { return m_labels; }
  const qelBitmap* picture() const { return m_pPicture.get(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent&) {}
  void OnButtonOk(wxCommandEvent&) { EndModal(wxOK); }
  void OnButtonCancel(wxCommandEvent&) { EndModal(wxCANCEL); }
  void OnButtonYes(wxCommandEvent&) { EndModal(wxYES); }
  void OnButtonNo(wxCommandEvent&) { EndModal(wxNO); }

  long m_lStyle;
  wxString m_sText;
  std::shared_ptr<qelBitmap> m_pPicture;
  qelBitmap* m_pPictureSlot = nullptr;  // the labels draw over the picture through this
  std::vector<qelStaticText*> m_labels;  // children, owned by the window tree
};
