#include "gui/framework/fileselector/qelFileSelectorModel.h"

#include "framework/qelAppPaths.h"
#include "framework/qelRegularFile.h"

#include <wx/arrstr.h>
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

// As a file manager orders names: case aside, numbers by their value ("take 2" before
// "take 10"); names equal so are kept apart by their bytes, so the order is always the same.
int byName(const wxString& a, const wxString& b) {
  const int natural = wxCmpNaturalGeneric(a, b);
  return natural != 0 ? natural : a.compare(b);
}

// Something other than a file or a folder (a named pipe, a device, a socket) is there.
bool otherThanFileThere(const wxString& path) {
  return wxFileName::Exists(path, wxFILE_EXISTS_ANY) && !wxFileExists(path) && !wxDirExists(path);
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
  // The list shows module settings files, named without their type.
  if (m_bHideDefaultExtension)
    return m_defaultExtension.empty() ? wxString("Module settings files.")
                                      : "Module settings files of type: *" + m_defaultExtension;
  if (m_extensions.empty()) return "Displaying files of all types.";
  wxString text = "Displaying files of type: ";
  for (size_t i = 0; i < m_extensions.size(); ++i) {
    if (i > 0) text += ", ";
    text += m_extensions[i].StartsWith(".") ? "*" + m_extensions[i] : "*." + m_extensions[i];
  }
  return text;
}

wxString qelFileSelectorModel::joined(const wxString& folder, const wxString& name) {
  return endsWithSeparator(folder) ? folder + name : folder + wxFileName::GetPathSeparator() + name;
}

wxString qelFileSelectorModel::inCurrent(const wxString& name) const { return joined(m_currentDirectory, name); }

wxArrayString qelFileSelectorModel::currentFolders() const {
  wxArrayString folders;
  folders.Add(m_currentDirectory);
  if (m_otherRoots.empty() || !m_currentDirectory.StartsWith(m_rootDirectory)) return folders;
  wxString relative = m_currentDirectory.Mid(m_rootDirectory.length());
  while (relative.StartsWith("/") || relative.StartsWith("\\")) relative.Remove(0, 1);
  for (const wxString& other : m_otherRoots) {
    if (other.empty()) continue;
    folders.Add(relative.empty() ? other : joined(other, relative));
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
    // Hidden entries, "." and ".." are left out.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS); more;
         more = dir.GetNext(&name)) {
      // A name already listed (from the root's own folder) keeps its entry.
      if (m_directoryNames.Index(name) != wxNOT_FOUND || m_fileNames.Index(name) != wxNOT_FOUND) continue;
      if (wxDirExists(joined(folder, name)))
        m_directoryNames.Add(name);
      else if (matchesExtension(name))
        m_fileNames.Add(name);
    }
  }
  m_directoryNames.Sort(byName);
  m_fileNames.Sort(byName);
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
    m_rows.push_back({listedText(f), filter.empty() ? kFileIcon : kFilteredIcon});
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

wxString qelFileSelectorModel::listedText(const wxString& name) const {
  wxString text = name;
  if (!m_defaultExtension.empty()) text.Replace(m_defaultExtension, "  ");
  return text;
}

wxString qelFileSelectorModel::shownName(const wxString& path) const {
  // The spaces that stand for the hidden extension show as nothing.
  wxString text = listedText(wxFileName(path).GetFullName());
  return text.Trim(true);
}

wxString qelFileSelectorModel::savedName(const wxString& name) const {
  if (!m_defaultExtension.empty()) return fileNameOf(name);
  if (!m_bSaveUnderExtension || m_extensions.empty()) return name;
  return withExtension(name, m_extensions[0]);
}

wxString qelFileSelectorModel::withExtension(const wxString& name, const wxString& extension) {
  // A dot that starts the name (".hidden") is part of the name, not an extension.
  const int dot = name.Find('.', true);
  return (dot > 0 ? name.Left(dot) : name) + dotted(extension);
}

qelFileSelectorModel::Verdict qelFileSelectorModel::refuse(const wxString& why) {
  m_chosenPath.clear();
  m_refusal = why;
  return Verdict::Refuse;
}

qelFileSelectorModel::Verdict qelFileSelectorModel::choose(const wxString& name) {
  m_chosenPath.clear();
  m_refusal.clear();
  // A blank name names no file: saved, it would become a hidden one (the bare extension).
  wxString blank = name;
  if (blank.Trim(true).Trim(false).empty()) return refuse("Type a file name, or choose a file in the list.");
  // A typed sub-path is followed into the folders below the listed one, never above it.
  const wxString typed = getListedName(name);
  const int slash = typed.Find('/', true);
  const wxString folder = slash == wxNOT_FOUND ? wxString() : typed.Left(slash);
  const wxString file = slash == wxNOT_FOUND ? typed : typed.Mid(slash + 1);
  if (!staysBelow(folder) || file == "." || file == "..")
    return refuse("A typed name stays in this folder or in a folder below it (no \"..\", no \"/\" first).");
  if (file.empty()) return refuse("Type a file name after the folder's name.");
  return m_bMustExist ? chooseToOpen(folder, file, name) : chooseToSave(folder, file);
}

bool qelFileSelectorModel::staysBelow(const wxString& folder) {
  if (folder.empty()) return true;
  for (const wxString& part : wxSplit(folder, '/', '\0'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

qelFileSelectorModel::Verdict qelFileSelectorModel::chooseToSave(const wxString& folder, const wxString& file) {
  const wxString written = savedName(file);
  // A saved hidden file would never be listed again.
  if (written.StartsWith(".")) return refuse("A name that starts with \".\" would make a hidden file.");
  const wxString directory = folder.empty() ? m_currentDirectory : inCurrent(folder);
  // The listed folder itself may be missing still: the first save makes it.
  if (!folder.empty() && !wxDirExists(directory)) return refuse("There is no folder \"" + folder + "\" here.");
  const wxString path = joined(directory, written);
  if (wxDirExists(path)) return refuse(folderRefusal(written));
  // Writing into a named pipe would wait for a reader for ever.
  if (otherThanFileThere(path)) return refuse(notAFileRefusal(written));
  m_chosenPath = path;
  return wxFileExists(path) ? Verdict::AskOverwrite : Verdict::Accept;
}

qelFileSelectorModel::Verdict qelFileSelectorModel::chooseToOpen(const wxString& folder, const wxString& file,
                                                                  const wxString& typed) {
  // The name as typed when it is of a listed type, else with each listed ending, else as
  // typed: "short300" opens the listed short300.Keloprogram.
  wxArrayString names;
  if (!matchesExtension(file))
    for (const wxString& extension : m_extensions) names.Add(file + dotted(extension));
  names.Add(file);
  const auto below = [&folder](const wxString& root, const wxString& name) {
    return joined(folder.empty() ? root : joined(root, folder), name);
  };
  // A file of a merged folder is chosen where it lies, the current directory's first.
  for (const wxString& name : names) {
    for (const wxString& there : currentFolders()) {
      const wxString path = below(there, name);
      if (!wxFileExists(path) || wxDirExists(path)) continue;
      m_chosenPath = path;
      return Verdict::Accept;
    }
  }
  for (const wxString& name : names) {
    for (const wxString& there : currentFolders()) {
      if (wxDirExists(below(there, name))) return refuse(folderRefusal(name));
      if (otherThanFileThere(below(there, name))) return refuse(notAFileRefusal(name));
    }
  }
  return refuse("There is no file \"" + typed + "\" here.");
}

wxString qelFileSelectorModel::folderRefusal(const wxString& name) {
  return "\"" + name + "\" is a folder: double-click it in the list to open it.";
}

wxString qelFileSelectorModel::notAFileRefusal(const wxString& name) {
  return wxString::FromUTF8(qelRegularFile::refusalText(name.utf8_string(), qelRegularFile::Refusal::NotAFile));
}
