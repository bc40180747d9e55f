#pragma once

// What the file selector does without its window: which directory it lists below its
// root, which names it shows for a filter, how a row or a typed name becomes a path,
// and whether a choice is accepted, and if not, why. A typed name may lead into the
// folders below the listed directory, never above it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class qelFileSelectorModel {
 public:
  enum Icon { kFolderIcon = 0, kFileIcon = 1, kFilteredIcon = 2 };
  struct Row {
    wxString text;
    int icon = kFileIcon;
  };
  enum class Verdict { Accept, Refuse, AskOverwrite };

  virtual ~qelFileSelectorModel() = default;

  // Folders listed as one tree with the root: a directory below the root shows the same
  // relative directory of each of them too, a name of the root's own winning. Set before
  // setUpModel.
  void setMergedRoots(const wxArrayString& others) { m_otherRoots = others; }
  // Sets root, start folder and extensions and lists the start folder (or the root).
  void setUpModel(const wxString& root, const wxString& start, const wxArrayString& extensions, bool mustExist);
  wxString infoText() const;
  // Lists the current directory: its folders, then its files of the allowed types, each
  // sorted as a file manager sorts names (case aside, numbers by value).
  void listDirectory();
  bool matchesExtension(const wxString& name) const;
  void fillList(const wxString& filter);
  // A row text or a typed name back to a file name (the hidden extension restored).
  wxString getListedName(const wxString& text) const;
  // The current directory joined with a name.
  wxString inCurrent(const wxString& name) const;
  static wxString joined(const wxString& folder, const wxString& name);
  void upOneLevel();
  void goToRoot();
  // Enters the directory of a row below the directory count.
  void enterDirectory(const wxString& name);
  // The file a row text or a typed name stands for: the hidden extension restored, and
  // while the default extension is hidden, added to a name that lacks it.
  wxString fileNameOf(const wxString& text) const;
  // The name of the file at path as the list shows it, without the hidden extension.
  wxString shownName(const wxString& path) const;
  // The name of the file a typed name is saved as: while the default extension is hidden,
  // the extension added where it lacks; otherwise, with m_bSaveUnderExtension, the name
  // under the first extension (see withExtension); else the name itself.
  wxString savedName(const wxString& name) const;
  // The name with its extension set to extension (with or without its '.'), as a file
  // written under it is named: another extension gives way, a name without one gets it.
  static wxString withExtension(const wxString& name, const wxString& extension);
  // Sets the chosen path from a row text or a typed name and judges it, so that an
  // overwrite question concerns the file really written. Saving, the name becomes
  // savedName; opening, a name of no listed type is tried with each listed extension
  // first. A typed sub-path is followed into existing folders below the listed one. A
  // refused name leaves the reason in m_refusal: a blank name, one that leaves the listed
  // folder (a ".." part, a leading '/'), a folder, what is no regular file (a named pipe,
  // a device), a missing file when opening, and when saving a missing folder or a name
  // that would make a hidden file.
  Verdict choose(const wxString& name);
  // The folders that hold the current directory's entries: the current directory first,
  // then the same relative directory below each merged root.
  wxArrayString currentFolders() const;

  const std::vector<Row>& rows() const { return m_rows; }
  size_t directoryCount() const { return m_directoryNames.size(); }
  const wxString& currentDirectory() const { return m_currentDirectory; }

  wxString m_startDirectory;  // the start folder; after every listing the last listed directory
  wxString m_chosenPath;      // the result: the chosen file's full path, or empty
  wxString m_refusal;         // why the last name was refused; empty after any other verdict
  bool m_bHideDefaultExtension = false;
  // Saving, a typed name is given the first extension (the file is written under it);
  // off where the chosen name only begins the names of the files written.
  bool m_bSaveUnderExtension = true;

 protected:
  wxString m_rootDirectory;
  wxString m_currentDirectory;
  wxArrayString m_extensions;
  wxString m_defaultExtension;  // with its '.', only while the default extension is hidden
  bool m_bMustExist = true;
  wxArrayString m_otherRoots;

 private:
  Verdict refuse(const wxString& why);
  // Whether a typed folder part ("dmg", "a/b") names folders below the listed one.
  static bool staysBelow(const wxString& folder);
  static wxString folderRefusal(const wxString& name);
  static wxString notAFileRefusal(const wxString& name);
  // A file's row text: every occurrence of the hidden extension shown as two spaces.
  wxString listedText(const wxString& name) const;
  Verdict chooseToSave(const wxString& folder, const wxString& file);
  Verdict chooseToOpen(const wxString& folder, const wxString& file, const wxString& typed);

  wxArrayString m_fileNames;
  wxArrayString m_directoryNames;
  std::vector<Row> m_rows;
};
