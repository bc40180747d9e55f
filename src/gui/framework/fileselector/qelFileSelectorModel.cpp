#include "gui/framework/fileselector/qelFileSelectorModel.h"

#include "framework/qelAppPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {
wxString dotted(const wxString& extension) { return extension.StartsWith(".") ? extension : "." + extension; }

bool endsWithSeparator(const wxString& path) { return path.EndsWith("/") || path.EndsWith("\\"); }

// Whether a name ends in an extension (with its '.'), in any case.
bool endsWithExtension(const wxString& name, const wxString& dottedExtension) {
  return name.length() >= dottedExtension.length() &&
         name.Right(dottedExtension.length()).IsSameAs(dottedExtension, false);
}
}  // namespace

void qelFileSelectorModel::setUpModel(const wxString& root, const wxString& start, const wxArrayString& extensions,
                                      bool mustExist) {
  m_startDirectory = start;
  m_rootDirectory = root;
  m_currentDirectory = start.empty() ? root : start;
  m_extensions = extensions;
  m_bMustExist = mustExist;
  m_defaultExtension.clear();
  if (m_bHideDefaultExtension && !m_extensions.empty()) m_defaultExtension = dotted(m_extensions[0]);
  listDirectory();
}

wxString qelFileSelectorModel::infoText() const {
  if (m_bHideDefaultExtension) return "Displaying files.";
  if (m_extensions.empty()) return "Displaying files of all types.";
  wxString text = "Displaying files of type: ";
  for (size_t i = 0; i < m_extensions.size(); ++i) {
    if (i > 0) text += ", ";
    text += m_extensions[i].StartsWith(".") ? "*" + m_extensions[i] : "*." + m_extensions[i];
  }
  return text;
}

wxString qelFileSelectorModel::inCurrent(const wxString& name) const {
  return endsWithSeparator(m_currentDirectory) ? m_currentDirectory + name
                                               : m_currentDirectory + wxFileName::GetPathSeparator() + name;
}

wxArrayString qelFileSelectorModel::currentFolders() const {
  wxArrayString folders;
  folders.Add(m_currentDirectory);
  if (m_otherRoots.empty() || !m_currentDirectory.StartsWith(m_rootDirectory)) return folders;
  wxString relative = m_currentDirectory.Mid(m_rootDirectory.length());
  while (relative.StartsWith("/") || relative.StartsWith("\\")) relative.Remove(0, 1);
  for (const wxString& other : m_otherRoots) {
    if (other.empty()) continue;
    if (relative.empty() || endsWithSeparator(other))
      folders.Add(other + relative);
    else
      folders.Add(other + wxFileName::GetPathSeparator() + relative);
  }
  return folders;
}

void qelFileSelectorModel::listDirectory() {
  m_directoryNames.clear();
  m_fileNames.clear();
  for (const wxString& folder : currentFolders()) {
    if (!wxDir::Exists(folder)) continue;
    wxDir dir(folder);
    wxString name;
    const wxString prefix = endsWithSeparator(folder) ? folder : folder + wxFileName::GetPathSeparator();
    // Hidden entries, "." and ".." are left out; the file system's order is kept.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS); more;
         more = dir.GetNext(&name)) {
      // A name already listed (from the root's own folder) keeps its entry.
      if (m_directoryNames.Index(name) != wxNOT_FOUND || m_fileNames.Index(name) != wxNOT_FOUND) continue;
      if (wxDirExists(prefix + name))
        m_directoryNames.Add(name);
      else if (matchesExtension(name))
        m_fileNames.Add(name);
    }
  }
  // Merged folders have no one order of their own.
  if (m_bSortByName) {
    m_directoryNames.Sort();
    m_fileNames.Sort();
  }
  fillList(wxString());
  m_startDirectory = m_currentDirectory;
}

bool qelFileSelectorModel::matchesExtension(const wxString& name) const {
  if (m_extensions.empty()) return true;
  for (const wxString& extension : m_extensions)
    if (endsWithExtension(name, dotted(extension))) return true;
  return false;
}

void qelFileSelectorModel::fillList(const wxString& filter) {
  m_rows.clear();
  for (const wxString& d : m_directoryNames) m_rows.push_back({d, kFolderIcon});
  const wxString lowerFilter = filter.Lower();
  for (const wxString& f : m_fileNames) {
    if (!filter.empty() && !f.Lower().Contains(lowerFilter)) continue;
    wxString text = f;
    if (!m_defaultExtension.empty()) text.Replace(m_defaultExtension, "  ");
    m_rows.push_back({text, filter.empty() ? kFileIcon : kFilteredIcon});
  }
}

wxString qelFileSelectorModel::getListedName(const wxString& text) const {
  wxString name = text;
  if (!m_defaultExtension.empty()) name.Replace("  ", m_defaultExtension);
  return name;
}

void qelFileSelectorModel::upOneLevel() {
  std::string path = m_currentDirectory.utf8_string();
  // A trailing separator is not a level.
  if (!path.empty()) path.pop_back();
  qelStripLastPathComponent(path);
  m_currentDirectory = wxString::FromUTF8(path);
  if (m_currentDirectory.length() < m_rootDirectory.length()) m_currentDirectory = m_rootDirectory;
  listDirectory();
}

void qelFileSelectorModel::goToRoot() {
  m_currentDirectory = m_rootDirectory;
  listDirectory();
}

void qelFileSelectorModel::enterDirectory(const wxString& name) {
  m_currentDirectory = inCurrent(name);
  listDirectory();
}

wxString qelFileSelectorModel::fileNameOf(const wxString& text) const {
  wxString name = getListedName(text);
  if (m_defaultExtension.empty()) return name;
  // The list shows these files without their type, so a name is typed without it too.
  if (!endsWithExtension(name, m_defaultExtension)) name += m_defaultExtension;
  return name;
}

qelFileSelectorModel::Verdict qelFileSelectorModel::choose(const wxString& name) {
  m_chosenPath.clear();
  // A blank name names no file: saved, it would become a hidden one (the bare extension).
  wxString blank = name;
  if (blank.Trim(true).Trim(false).empty()) return Verdict::Refuse;
  const wxString fileName = fileNameOf(name);
  // A typed name with path parts would leave the listed directory, and so the root.
  if (fileName.Contains("/") || fileName == "..") return Verdict::Refuse;
  // A saved hidden file would never be listed again.
  if (!m_bMustExist && fileName.StartsWith(".")) return Verdict::Refuse;
  m_chosenPath = inCurrent(fileName);
  // A file of a merged folder is chosen where it lies.
  for (const wxString& folder : currentFolders()) {
    const wxString there = endsWithSeparator(folder) ? folder + fileName
                                                     : folder + wxFileName::GetPathSeparator() + fileName;
    if (!wxFileExists(there)) continue;
    m_chosenPath = there;
    break;
  }
  const bool exists = wxFileExists(m_chosenPath);
  if (m_bMustExist) {
    if (exists) return Verdict::Accept;
    m_chosenPath.clear();
    return Verdict::Refuse;
  }
  return exists ? Verdict::AskOverwrite : Verdict::Accept;
}
