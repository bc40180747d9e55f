#include "app/ui/qelWxMessagePresenter.h"

#include "app/splash/qelSplash.h"
#include "framework/qelUnicode.h"

#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/framework/modal/qelMessageWrap.h"
#include "gui/framework/modal/qelTitleFit.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {
// The toolkit's own box on GTK 3 draws no icon for any style, so "File is corrupt." came
// without its error icon: the generic box draws the style's icon from the icon theme. It
// is made wide enough for its title. Its close box and Escape give Cancel where it has
// that key, else the only key; a Yes/No question closed without an answer gives Cancel
// too, an answer of neither key (No may mean "go on another way", as before an import).
// Left to itself, the generic box would answer a question without Cancel with Yes. It
// never wraps its text either (a long note made a box 1165 pixels wide): the text comes
// wrapped at a readable width, in the font the box draws it in. Its keys stand in the
// desktop's order, the affirmative one on the right.
class qelWxMessageBox : public wxGenericMessageDialog {
 public:
  qelWxMessageBox(const wxString& text, const wxString& caption, long style)
      : wxGenericMessageDialog(nullptr, text, caption, style) {
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetMessage(qelMessageWrap::wrap(text, qelMessageWrap::kReadableWidth, dc));
    // Without a parent the toolkit picks the active window, at start the splash, which
    // destroys itself on its timer while the box may still be open (and the box, a child
    // of it, with it): a box never belongs to the splash.
    if (dynamic_cast<qelSplash*>(m_parent) != nullptr) m_parent = nullptr;
    const bool question = (style & wxYES_NO) == wxYES_NO && (style & wxCANCEL) == 0;
    if (question) {
      SetEscapeId(wxID_NONE);
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
    } else {
      SetEscapeId((style & wxCANCEL) != 0 ? wxID_CANCEL : wxID_OK);
    }
    qelDialogEscape::attach(*this);
  }

 protected:
  void AddMessageDialogDetails(wxSizer* sizer) override { sizer->Add(qelTitleFit::widthFor(GetTitle()), 0); }
};
}  // namespace

int32_t qelWxMessagePresenter::answerOf(int returnCode) {
  switch (returnCode) {
    case wxID_YES: return wxYES;
    case wxID_OK: return wxOK;
    case wxID_NO: return wxNO;
    case wxID_CANCEL: return wxCANCEL;
    default: return 0;
  }
}

int32_t qelWxMessagePresenter::showModal(const std::string& text, const std::string& caption, int32_t style) {
  // Bytes from outside (a file's name, a damaged file) that are not UTF-8 would empty the box.
  qelWxMessageBox dialog(wxString::FromUTF8(qelWellFormedUtf8(text)), wxString::FromUTF8(caption), style);
  return answerOf(dialog.ShowModal());
}

bool qelWxMessagePresenter::isTopLevelWindowOpen(qelWindowHandle window) {
  for (wxWindow* w : wxTopLevelWindows)
    if (w == window) return true;
  return false;
}

void qelWxMessagePresenter::hideAndDestroy(qelWindowHandle window) {
  for (wxWindow* w : wxTopLevelWindows) {
    if (w != window) continue;
    w->Hide();
    w->Destroy();
    return;
  }
}
