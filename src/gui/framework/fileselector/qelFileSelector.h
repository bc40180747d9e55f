#pragma once

// The program's own modal file dialog: lists one directory below a root (its
// sub-directories and the files of the allowed extensions), walks down and back up but
// never above the root, and gives back one full path in m_chosenPath (empty: none).
// Opening needs an existing file; saving asks before an existing file is replaced. A
// refused name stays in its field, and a line under the list says why.

#include "gui/framework/fileselector/qelFileSelectorModel.h"

#include <wx/dialog.h>
#include <wx/imaglist.h>

#include <memory>

class qelBitmap;
class qelPushButton;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class qelFileSelector : public wxDialog, public qelFileSelectorModel {
 public:
  static constexpr int kDialogId = 10000;
  static constexpr int kNameFieldId = 10001;
  static constexpr int kListId = 10002;
  static constexpr int kOkId = 10003;
  static constexpr int kCancelId = 10004;
  static constexpr int kUpId = 10005;
  static constexpr int kRootId = 10006;

  qelFileSelector();
  qelFileSelector(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  ~qelFileSelector() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void setUp(const wxString& root, const wxString& start, const wxArrayString& extensions, const wxString& caption,
             bool mustExist);
  void setUpForOpen(const wxString& root, const wxString& start, const wxArrayString& extensions,
                    const wxString& caption);
  void setUpForSave(const wxString& root, const wxString& start, const wxArrayString& extensions,
                    const wxString& caption);
  // One selection of a file of one extension below root, from start (empty: the root), in
  // a selector made for it and gone afterwards: the chosen path, empty when none was
  // chosen. With hideExtension the list shows the names without the extension and a typed
  // name is given it.
  static wxString chooseOnce(wxWindow* parent, const wxString& root, const wxString& extension,
                             const wxString& caption, bool forSaving, bool hideExtension = false,
                             const wxString& start = wxString());
  // The question before the existing file at path is replaced ("Overwrite file?" and the
  // file's name, in the program's question box); true only when the user answers Yes.
  static bool askOverwrite(const wxString& path);
  // Whether an answer of the message box (kQelAnswerYes, kQelAnswerNo, kQelAnswerCancel...)
  // lets a file be replaced: only Yes does. Escape and the box's close button give Cancel.
  static bool answerAllowsOverwrite(int answer);

  void OnNameChanged(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnUpOneLevel(wxCommandEvent& event);
  void OnGoToRoot(wxCommandEvent& event);
  void OnItemSelected(wxListEvent& event);
  void OnItemActivated(wxListEvent& event);

  wxTextCtrl* nameField() const { return m_pNameField; }
  wxListCtrl* list() const { return m_pList; }
  wxString infoShown() const;
  wxString refusalShown() const;

 protected:
  // Asks before the chosen file, which exists, is replaced; true only when the user says yes.
  virtual bool confirmOverwrite();
  // Whether the chosen path, new, may be taken; false keeps the selector open with its
  // name (a caller that asks about files of its own says no here). Always true here.
  virtual bool mayUse();

 private:
  void Init();
  void CreateControls();
  void loadIcons();
  void showRows();
  int selectedRow() const;
  // Judges the chosen name and ends the run when it is accepted.
  void chooseAndFinish(const wxString& name);
  void finish();
  // Shows why a name was refused (empty: nothing) in the line under the list.
  void showRefusal(const wxString& why);

  wxTextCtrl* m_pNameField = nullptr;
  wxButton* m_pOk = nullptr;
  wxStaticText* m_pInfo = nullptr;
  wxButton* m_pCancel = nullptr;
  wxListCtrl* m_pList = nullptr;
  wxStaticText* m_pRefusal = nullptr;
  wxString m_caption;  // the title given to setUp
  wxImageList m_images{18, 18, true, 3};
  std::unique_ptr<qelBitmap> m_pFolderIcon;
  std::unique_ptr<qelBitmap> m_pFileIcon;
  std::unique_ptr<qelBitmap> m_pFilteredIcon;
  bool m_bSuppressRefilter = false;  // set while the program itself writes into the name field

  wxDECLARE_DYNAMIC_CLASS(qelFileSelector);
  wxDECLARE_EVENT_TABLE();
};
