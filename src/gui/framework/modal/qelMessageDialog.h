#pragma once

// The borderless skinned message box: one composed picture (background, icon, text,
// bevel) and skinned labels as buttons. It stands on the main GUI's modal stack while
// it exists; the caller runs it modally and destroys it. Its keys answer the keyboard:
// Return presses the default key (No on a question before a file is replaced or
// deleted), Alt with a key's first letter presses that key, Tab moves the keyboard to the
// other key (framed) and Space presses it; Escape closes the box as its close box does.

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
  const wxString& text() const { return m_sText; }
  // Where the picture shows the text, in the box's pixels.
  const wxRect& textArea() const { return m_textArea; }
  // Where it shows the icon; empty without one.
  const wxRect& iconArea() const { return m_iconArea; }
  // The label the keyboard is on (Space presses it), -1 without labels.
  int focusedLabel() const { return m_iFocused; }

  // A key pressed anywhere in the box; keys it does not answer go on.
  void OnCharHook(wxKeyEvent& event);

  // The box places its keys itself. The toolkit's layout of a top-level window without a
  // sizer stretches a lone child over the whole client area at every size event: a box
  // with one key (OK) then drew that key over its text and its strip stayed empty.
  bool Layout() override { return true; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent&) {}
  void OnButtonOk(wxCommandEvent&) { EndModal(wxOK); }
  void OnButtonCancel(wxCommandEvent&) { EndModal(wxCANCEL); }
  void OnButtonYes(wxCommandEvent&) { EndModal(wxYES); }
  void OnButtonNo(wxCommandEvent&) { EndModal(wxNO); }
  void focusLabel(int index);
  void pressLabel(int index);

  long m_lStyle;
  wxString m_sText;
  wxRect m_textArea;
  wxRect m_iconArea;
  std::shared_ptr<qelBitmap> m_pPicture;
  qelBitmap* m_pPictureSlot = nullptr;  // the labels draw over the picture through this
  std::vector<qelStaticText*> m_labels;  // children, owned by the window tree
  int m_iFocused = -1;
};
