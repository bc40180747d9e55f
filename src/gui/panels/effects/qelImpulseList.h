#pragma once

// The impulse files a convolution panel offers in its drop-down: every "*.ewav" file
// below the impulse folder, then every "*.wav" file (extensions in any case, hidden
// files included). Within each collection a folder's sub-folders come first, each walked
// completely, then its own files; each level is sorted by name. Links to folders are not
// followed, so a loop of links cannot hang the panel.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

class qelDirectoryLister;

class qelImpulseList {
 public:
  struct Item {
    wxString text;   // the relative path with separators shown as " | " and ".ewav" removed
    wxString extra;  // the relative path as the walk gives it
  };
  static constexpr int kMaxDepth = 32;  // folders nested deeper are not walked

  // The items of the folder (with or without a trailing separator).
  static std::vector<Item> build(const std::string& folder, const qelDirectoryLister& lister);
  // The items of several folders merged as one tree (the user's impulses over the shipped
  // collection): a relative path is listed once, an entry of the first folder winning.
  static std::vector<Item> build(const std::vector<std::string>& folders, const qelDirectoryLister& lister);
  // The drop-down text of a relative path.
  static wxString itemText(const wxString& relative);
  // What a pick from the drop-down sends as the impulse name: the listed item's relative
  // path, else the file just picked in the selector (relative to the impulse folder),
  // else nothing (empty): an empty name would unload the impulse.
  static wxString pickedName(const wxString& selectedExtra, const wxString& pickedRelative);
  // The name under which the merged folders list the file at a full path (LOAD picks one
  // anywhere): its path relative to the folder that holds it, when no folder before that
  // one holds a file of the same relative path (which the list would name instead). Empty
  // for a file outside the folders.
  static wxString listedName(const wxArrayString& folders, const wxString& path);
};
