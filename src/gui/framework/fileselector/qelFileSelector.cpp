/*
 * Connects the widgets to the qelFileSelectorModel base: handlers pass the typed or picked name to
 * the model, and showRows redraws the list from it. The controls are built in Create, and setUp
 * must run after that, since it writes to them. The Ok button and activating a file both end in
 * chooseAndFinish, which acts on the model's verdict. The result is left in m_chosenPath; finish
 * ends the modal run with 0 whether a file was taken or not, so the path has to be read to tell.
 */
#include "gui/framework/fileselector/qelFileSelector.h"

#include "framework/qelMessage.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/skin/qelBitmap.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qelFileSelector, wxDialog);

wxBEGIN_EVENT_TABLE(qelFileSelector, wxDialog)
  EVT_TEXT(qelFileSelector::kNameFieldId, qelFileSelector::OnNameChanged)
  EVT_BUTTON(qelFileSelector::kOkId, qelFileSelector::OnOk)
  EVT_BUTTON(qelFileSelector::kUpId, qelFileSelector::OnUpOneLevel)
  EVT_BUTTON(qelFileSelector::kRootId, qelFileSelector::OnGoToRoot)
  EVT_BUTTON(qelFileSelector::kCancelId, qelFileSelector::OnCancel)
  EVT_LIST_ITEM_SELECTED(qelFileSelector::kListId, qelFileSelector::OnItemSelected)
  EVT_LIST_ITEM_ACTIVATED(qelFileSelector::kListId, qelFileSelector::OnItemActivated)
wxEND_EVENT_TABLE()

qelFileSelector::qelFileSelector() { Init(); }

qelFileSelector::qelFileSelector(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                                 const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, position, size, style);
}

qelFileSelector::~qelFileSelector() = default;

void qelFileSelector::Init() {
  m_pNameField = nullptr;
  m_pOk = nullptr;
  m_pInfo = nullptr;
  m_pCancel = nullptr;
  m_pList = nullptr;
  m_pRefusal = nullptr;
}

bool qelFileSelector::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                             const wxSize& size, long style) {
  // The extra style stops command events of the controls from travelling on to the parent window's
  // handlers.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, position, size, style, "dialog");
  CreateControls();
  qelDialogEscape::attach(*this, kCancelId);
  Centre();
  // The sizer exists only after CreateControls. SetSizeHints may change the window's size, so the
  // window is centred again afterwards.
  GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void qelFileSelector::loadIcons() {
  // The order here sets the image index: folder 0, file 1, filtered file 2. Row icons are passed
  // to the list as these indices, so reordering would swap the pictures.
  const struct {
    const char* file;
    std::unique_ptr<qelBitmap>* slot;
  } icons[] = {{"skins/generic_folder.png", &m_pFolderIcon},
               {"skins/generic_file.png", &m_pFileIcon},
               {"skins/filtered_file.png", &m_pFilteredIcon}};
  for (const auto& icon : icons) {
    *icon.slot = qelLoadSkinImage(qelSkinFilePath(icon.file));
    // The list needs every slot filled at 18 x 18: a missing icon stays an empty one.
    wxImage image = *icon.slot ? (*icon.slot)->toImage() : qelBitmap(18, 18).toImage();
    image.Rescale(18, 18);
    m_images.Add(wxBitmap(image));
  }
}

void qelFileSelector::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  // Three columns give two rows: label, name field and Ok, then the skinned buttons, the wildcard
  // text and Cancel. The order of the Add calls decides the cell.
  auto* grid = new wxFlexGridSizer(3);
  column->Add(grid, 0, wxALL, 5);

  grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("File name:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_pNameField = new wxTextCtrl(this, kNameFieldId, wxString(), wxDefaultPosition, wxSize(300, -1));
  grid->Add(m_pNameField, 0, wxALL | wxEXPAND, 5);
  m_pOk = new wxButton(this, kOkId, wxGetTranslation("Ok"));
  m_pOk->SetDefault();
  grid->Add(m_pOk, 0, wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  const struct {
    int id;
    int type;
    const char* tip;
  } skinned[] = {{kUpId, 300, "Up one level"}, {kRootId, 301, "Go to allowed root level of this file selector"}};
  for (const auto& s : skinned) {
    auto* button = new qelPushButton(this, s.id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxDefaultValidator,
                                     "control");
    button->setSkinPath("skins");
    button->setType(s.type);
    button->setHslModifiers(wxString());
    button->m_iGroup = 0;
    button->m_bSticky = true;
    button->m_bHoveringSquare = true;
    button->m_bMidiAware = false;
    button->setTipFormat(wxGetTranslation(s.tip), false);
    button->SetMinSize(wxSize(button->m_iWidth, button->m_iHeight));
    buttons->Add(button, 0, wxALL, 5);
  }
  grid->Add(buttons, 0, wxALL, 0);
  m_pInfo = new wxStaticText(this, wxID_STATIC, wxGetTranslation("Wildcard"), wxDefaultPosition, wxDefaultSize,
                             wxALIGN_RIGHT);
  grid->Add(m_pInfo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_pCancel = new wxButton(this, kCancelId, wxGetTranslation("Cancel"));
  grid->Add(m_pCancel, 0, wxALL, 5);

  loadIcons();
  m_pList = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(-1, 200), wxLC_LIST | wxLC_SINGLE_SEL);
  m_pList->SetImageList(&m_images, wxIMAGE_LIST_SMALL);
  column->Add(m_pList, 0, wxALL | wxEXPAND, 5);

  // Why a name was refused, in a line of its own under the list (empty until then).
  m_pRefusal = new wxStaticText(this, wxID_STATIC, wxString());
  // One text line is reserved while the label is empty, so a one-line reason appears without
  // shifting the layout.
  m_pRefusal->SetMinSize(wxSize(-1, GetCharHeight()));
  column->Add(m_pRefusal, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
}

void qelFileSelector::setUp(const wxString& root, const wxString& start, const wxArrayString& extensions,
                            const wxString& caption, bool mustExist) {
  m_caption = caption;
  SetTitle(caption);
  // The model is set up before infoText and rows are read, since both come from it.
  setUpModel(root, start, extensions, mustExist);
  m_pInfo->SetLabel(infoText());
  showRows();
}

void qelFileSelector::setUpForOpen(const wxString& root, const wxString& start, const wxArrayString& extensions,
                                   const wxString& caption) {
  setUp(root, start, extensions, caption, true);
}

wxString qelFileSelector::chooseOnce(wxWindow* parent, const wxString& root, const wxString& extension,
                                     const wxString& caption, bool forSaving, bool hideExtension,
                                     const wxString& start) {
  qelFileSelector selector(parent, kDialogId, wxGetTranslation("File Selector"), wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  // Set before the set-up call, which already fills the list; set later, it would miss the first
  // rows shown.
  selector.m_bHideDefaultExtension = hideExtension;
  wxArrayString extensions;
  extensions.Add(extension);
  if (forSaving) {
    selector.setUpForSave(root, start, extensions, caption);
  } else {
    selector.setUpForOpen(root, start, extensions, caption);
  }
  selector.ShowModal();
  return selector.m_chosenPath;
}

void qelFileSelector::setUpForSave(const wxString& root, const wxString& start, const wxArrayString& extensions,
                                   const wxString& caption) {
  setUp(root, start, extensions, caption, false);
}

wxString qelFileSelector::infoShown() const { return m_pInfo->GetLabel(); }

void qelFileSelector::showRows() {
  m_pList->DeleteAllItems();
  long index = 0;
  // Rows are inserted in the model's order, so a list row number is also the index in rows(). The
  // handlers rely on this when they compare a row with directoryCount().
  for (const Row& row : rows()) m_pList->InsertItem(index++, row.text, row.icon);
}

int qelFileSelector::selectedRow() const {
  // Starting from -1 searches from the top; GetNextItem returns -1 when nothing is selected, which
  // the callers test for.
  return static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void qelFileSelector::showRefusal(const wxString& why) {
  m_pRefusal->SetLabel(why);
  // The 20 is the label's left and right border of 10 each: a client width of 400 wraps at 380,
  // and below 120 the wrap width stays at 100.
  m_pRefusal->Wrap(std::max(GetClientSize().x - 20, 100));
  // A reason of more than one line takes the room it needs: the line's own height first,
  // then the window's.
  m_pRefusal->InvalidateBestSize();
  m_pRefusal->SetMinSize(wxSize(-1, std::max(GetCharHeight(), m_pRefusal->GetBestSize().y)));
  // Fit runs only when the contents no longer fit, so a window that is already tall enough keeps
  // its size.
  if (GetSizer()->GetMinSize().y > GetClientSize().y) Fit();
  Layout();
}

wxString qelFileSelector::refusalShown() const { return m_pRefusal->GetLabel(); }

void qelFileSelector::OnNameChanged(wxCommandEvent&) {
  if (!m_pRefusal->GetLabel().empty()) showRefusal(wxString());
  if (!m_bSuppressRefilter) {
    fillList(m_pNameField->GetValue());
    showRows();
  }
  // The flag covers one text event only, so the next typed change filters the list again.
  m_bSuppressRefilter = false;
}

void qelFileSelector::OnItemSelected(wxListEvent&) {
  const int row = selectedRow();
  if (row < 0) return;
  // SetValue raises a text event. Without the flag OnNameChanged would refilter and rebuild the
  // list, losing the selection just made.
  m_bSuppressRefilter = true;
  // Folders come first: with 3 of them, rows 0 to 2 clear the field and row 3 puts its file name
  // there.
  m_pNameField->SetValue(static_cast<size_t>(row) < directoryCount() ? wxString() : m_pList->GetItemText(row));
}

void qelFileSelector::OnItemActivated(wxListEvent&) {
  const int row = selectedRow();
  if (row < 0) return;
  const wxString text = m_pList->GetItemText(row);
  if (static_cast<size_t>(row) < directoryCount()) {
    enterDirectory(text);
    showRows();
    // The next thing typed is the name of a file in the folder, not a search in the list.
    m_pNameField->SetFocus();
    return;
  }
  chooseAndFinish(text);
}

void qelFileSelector::OnOk(wxCommandEvent&) { chooseAndFinish(m_pNameField->GetValue()); }

void qelFileSelector::chooseAndFinish(const wxString& name) {
  // mayUse is asked only for Accept and confirmOverwrite only for AskOverwrite, so a subclass that
  // overrides one does not see the other case.
  switch (choose(name)) {
    case Verdict::Accept:
      if (mayUse()) {
        finish();
        return;
      }
      // The selector stays open, so the path is emptied; otherwise m_chosenPath would still name a
      // file that was not accepted.
      m_chosenPath.clear();
      return;
    case Verdict::AskOverwrite:
      if (confirmOverwrite()) {
        finish();
        return;
      }
      m_chosenPath.clear();
      return;
    case Verdict::Refuse:
      // The name stays in its field, to be mended.
      showRefusal(m_refusal);
      return;
  }
}

// The question names the file as the list shows it and as it was typed.
bool qelFileSelector::confirmOverwrite() { return askOverwrite(shownName(m_chosenPath)); }

bool qelFileSelector::mayUse() { return true; }

// GetFullName drops the directories, so /a/b.txt is asked about as b.txt. The UTF-8 buffer lives
// until the call ends.
bool qelFileSelector::askOverwrite(const wxString& path) {
  // The program's own question box, over the selector, which is the active window.
  return answerAllowsOverwrite(qelMessage(kQelBoxYesNoKeeping, "Overwrite file?\n\n%s",
                                          wxFileName(path).GetFullName().utf8_str().data()));
}

bool qelFileSelector::answerAllowsOverwrite(int answer) { return answer == kQelAnswerYes; }

void qelFileSelector::OnCancel(wxCommandEvent&) {
  // Clears any path before ending, since chooseOnce returns m_chosenPath whichever way the run
  // ended.
  m_chosenPath.clear();
  finish();
}

void qelFileSelector::finish() {
  // EndModal is valid only during ShowModal; a selector shown modelessly is hidden instead and can
  // be shown again.
  if (IsModal())
    EndModal(0);
  else
    Hide();
}

void qelFileSelector::OnUpOneLevel(wxCommandEvent&) {
  upOneLevel();
  showRows();
}

void qelFileSelector::OnGoToRoot(wxCommandEvent&) {
  goToRoot();
  showRows();
}
