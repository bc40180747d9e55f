#include "gui/framework/modal/qelMessageDialog.h"

#include "framework/qelAppPaths.h"
#include "framework/qelMessage.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/framework/modal/qelMessageComposer.h"
#include "gui/framework/modal/qelTitleFit.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"

#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

qelMessageDialog::qelMessageDialog(wxWindow* parent, long style, const wxString& text)
    : m_lStyle(qelMessageComposer::normaliseStyle(style)), m_sText(text) {
  set(this, parent);

  const std::string iconName = qelMessageComposer::iconName(m_lStyle).ToStdString(wxConvUTF8);
  qelBitmap icon(qelSkinFile("/skins/" + iconName + ".png"), wxBITMAP_TYPE_ANY);
  qelBitmap background(qelSkinFile("/skins/mb_background.jpg"), wxBITMAP_TYPE_ANY);
  qelFontBunch fonts{wxString()};
  qelMessageComposer composer;
  composer.m_iLeastWidth = qelTitleFit::widthFor(wxString::FromUTF8(qelMessageTitle()));
  composer.compose(m_sText, &icon, &background, fonts.getFont(qelMessageComposer::kFontHeight, false));
  m_pPicture = composer.m_pPicture;
  m_textArea = composer.m_textArea;
  m_iconArea = composer.m_iconArea;
  m_pPictureSlot = m_pPicture.get();

  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  // GTK gives a top-level window that cannot be resized the size its widgets ask for, which
  // for a window of placed children is 1 x 1: a window manager then shows the box as an
  // invisible modal window. Equal least and largest sizes keep it at the picture's size. A
  // window manager frames the box like any dialog, under the program's box caption.
  const wxSize size(composer.m_iWidth, composer.m_iHeight);
  wxDialog::Create(parent, wxID_ANY, wxString::FromUTF8(qelMessageTitle()), wxDefaultPosition, size, wxRESIZE_BORDER,
                   "dialog");
  SetClientSize(size);
  SetSizeHints(GetSize(), GetSize());
  SetBackgroundStyle(wxBG_STYLE_PAINT);

  for (const auto& l : qelMessageComposer::labels(m_lStyle, composer.m_iWidth, composer.m_iHeight)) {
    auto* label = new qelStaticText(this, wxID_ANY, wxPoint(l.x, l.y),
                                    wxSize(qelMessageComposer::kLabelWidth, qelMessageComposer::kLabelHeight),
                                    wxBORDER_NONE, wxDefaultValidator, "control");
    // XRC ids are negative here, so the click id is given directly.
    label->m_iAdditionalId = wxXmlResource::GetXRCID(l.name);
    label->setLabel(l.text);
    label->setBackgroundSource(&m_pPictureSlot);
    label->invalidateCache();
    label->m_bHoverHighlight = true;
    label->setHslModifiers("0 0 0.1");
    label->m_iXOffset = 0;
    label->m_iTopMargin = 4;
    label->SetForegroundColour(wxColour(255, 255, 255));
    m_labels.push_back(label);
  }

  Bind(wxEVT_PAINT, &qelMessageDialog::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &qelMessageDialog::OnLeftDown, this);
  focusLabel(qelMessageComposer::defaultLabel(m_lStyle));
  // Escape closes the box without a button, as the window manager's close box does.
  qelDialogEscape::attach(*this);
  Bind(wxEVT_CHAR_HOOK, &qelMessageDialog::OnCharHook, this);
  Bind(wxEVT_BUTTON, &qelMessageDialog::OnButtonOk, this, wxXmlResource::GetXRCID("IDS_WXOK"));
  Bind(wxEVT_BUTTON, &qelMessageDialog::OnButtonCancel, this, wxXmlResource::GetXRCID("IDS_WXCANCEL"));
  Bind(wxEVT_BUTTON, &qelMessageDialog::OnButtonYes, this, wxXmlResource::GetXRCID("IDS_WXYES"));
  Bind(wxEVT_BUTTON, &qelMessageDialog::OnButtonNo, this, wxXmlResource::GetXRCID("IDS_WXNO"));

  if (parent) CentreOnParent(wxBOTH);
  else Centre(wxBOTH);
  Refresh();
  Update();
}

qelMessageDialog::~qelMessageDialog() {
  unset();
  m_pPictureSlot = nullptr;
}

void qelMessageDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_pPicture && m_pPicture->isUsable()) dc.DrawBitmap(m_pPicture->toWxBitmap(), 0, 0, false);
}

void qelMessageDialog::OnCharHook(wxKeyEvent& event) {
  const int count = static_cast<int>(m_labels.size());
  if (event.GetKeyCode() == WXK_TAB && count > 0 && !event.AltDown() && !event.ControlDown()) {
    focusLabel((m_iFocused + (event.ShiftDown() ? count - 1 : 1)) % count);
    return;
  }
  const int pressed = qelMessageComposer::labelForKey(m_lStyle, m_iFocused, event.GetKeyCode(), event.AltDown());
  if (pressed < 0 || pressed >= count) {
    event.Skip();
    return;
  }
  pressLabel(pressed);
}

void qelMessageDialog::focusLabel(int index) {
  m_iFocused = index;
  for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) {
    m_labels[static_cast<size_t>(i)]->m_bKeyFocus = i == index;
    m_labels[static_cast<size_t>(i)]->Refresh(true);
  }
}

void qelMessageDialog::pressLabel(int index) {
  // As a click on the label: its command reaches the box's handlers.
  wxCommandEvent press(wxEVT_BUTTON, m_labels[static_cast<size_t>(index)]->m_iAdditionalId);
  press.SetEventObject(this);
  ProcessWindowEvent(press);
}
