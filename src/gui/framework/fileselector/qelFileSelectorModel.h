#pragma once

// What the file selector does without its window: which directory it lists below its
// root, which names it shows for a filter, how a row or a typed name becomes a path,
// and whether a choice is accepted. Typed names never leave the listed directory.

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
  // relative directory of each of them too, a name of the root's own winning, and every
  // listing is sorted by name. Set before setUpModel.
  void setMergedRoots(const wxArrayString& others) {
    m_otherRoots = others;
    m_bSortByName = true;
  }
  // Sets root, start folder and extensions and lists the start folder (or the root).
  void setUpModel(const wxString& root, const wxString& start, const wxArrayString& extensions, bool mustExist);
  wxString infoText() const;
  void listDirectory();
  bool matchesExtension(const wxString& name) const;
  void fillList(const wxString& filter);
  // A row text or a typed name back to a file name (the hidden extension restored).
  wxString getListedName(const wxString& text) const;
  // The current directory joined with a name.
  wxString inCurrent(const wxString& name) const;
  void upOneLevel();
  void goToRoot();
  // Enters the directory of a row below the directory count.
  void enterDirectory(const wxString& name);
  // The file a row text or a typed name stands for: the hidden extension restored, and
  // while the default extension is hidden, added to a name that lacks it.
  wxString fileNameOf(const wxString& text) const;
  // Sets the chosen path from a row text or a typed name and judges it; a blank name, one
  // with path parts, and in save mode one that would make a hidden file, are refused.
  Verdict choose(const wxString& name);
  // The folders that hold the current directory's entries: the current directory first,
  // then the same relative directory below each merged root.
  wxArrayString currentFolders() const;

  const std::vector<Row>& rows() const { return m_rows; }
  size_t directoryCount() const { return m_directoryNames.size(); }
  const wxString& currentDirectory() const { return m_currentDirectory; }

  wxString m_startDirectory;  // the start folder; after every listing the last listed directory
  wxString m_chosenPath;      // the result: the chosen file's full path, or empty
  bool m_bHideDefaultExtension = false;

 protected:
  wxString m_rootDirectory;
  wxString m_currentDirectory;
  wxArrayString m_extensions;
  wxString m_defaultExtension;  // with its '.', only while the default extension is hidden
  bool m_bMustExist = true;
  wxArrayString m_otherRoots;
  bool m_bSortByName = false;

 private:
  wxArrayString m_fileNames;
  wxArrayString m_directoryNames;
  std::vector<Row> m_rows;
};
