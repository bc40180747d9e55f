/*
 * Turns impulse folders into drop-down items and maps picks and full paths back to the names the
 * list uses. Building walks the folders through the lister as one merged tree, once per extension,
 * and makes from each relative path a text to show and an extra that identifies the file. The name
 * lookups work on the same relative paths and answer with an empty string when there is none to
 * use. Folder order matters in both directions: an earlier folder hides a later one's entry of the
 * same name.
 */
#include "gui/panels/effects/qelImpulseList.h"

#include "gui/panels/effects/qelDirectoryLister.h"
#include "modules/cabinet/qelImpulseName.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cctype>

namespace {

bool endsWithNoCase(const std::string& name, const std::string& suffix) {
  // A name that is only the suffix, such as ".wav", is refused as well, and the length check keeps
  // the backward comparison inside the name.
  if (name.size() <= suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// One level of the merged trees: each name once, the first root's entry winning.
std::vector<qelDirectoryLister::Entry> mergedLevel(const qelDirectoryLister& lister,
                                                   const std::vector<std::string>& roots, const std::string& relative) {
  std::vector<qelDirectoryLister::Entry> entries;
  for (const std::string& root : roots) {
    for (qelDirectoryLister::Entry& e : lister.list(root + relative)) {
      const bool known = std::any_of(entries.begin(), entries.end(),
                                     [&](const qelDirectoryLister::Entry& k) { return k.name == e.name; });
      // Only the duplicate entry is dropped: collect asks every root again for a sub-folder's
      // contents, so folders of one name still merge. If the first root has a file "a" and the
      // second a folder "a", the file wins and the folder is not walked.
      if (!known) entries.push_back(std::move(e));
    }
  }
  return entries;
}

// Appends the relative paths of the matching files below the roots (walk order of the list).
void collect(const qelDirectoryLister& lister, const std::vector<std::string>& roots, const std::string& relative,
             const std::string& suffix, int depth, std::vector<std::string>& out) {
  std::vector<qelDirectoryLister::Entry> entries = mergedLevel(lister, roots, relative);
  // The lister promises no order. Names compare by byte, so "Zoo" comes before "amp".
  std::sort(entries.begin(), entries.end(),
            [](const qelDirectoryLister::Entry& a, const qelDirectoryLister::Entry& b) { return a.name < b.name; });
  // The roots are depth 0, so files in a folder at depth 32 are still listed, but its sub-folders
  // are not entered.
  if (depth < qelImpulseList::kMaxDepth) {
    for (const qelDirectoryLister::Entry& e : entries)
      if (e.isDirectory && !e.isLink && e.name != "." && e.name != "..")
        collect(lister, roots, relative + e.name + "/", suffix, depth + 1, out);
  }
  for (const qelDirectoryLister::Entry& e : entries)
    if (!e.isDirectory && endsWithNoCase(e.name, suffix)) out.push_back(relative + e.name);
}

}  // namespace

std::vector<qelImpulseList::Item> qelImpulseList::build(const std::string& folder, const qelDirectoryLister& lister) {
  return build(std::vector<std::string>{folder}, lister);
}

std::vector<qelImpulseList::Item> qelImpulseList::build(const std::vector<std::string>& folders,
                                                        const qelDirectoryLister& lister) {
  std::vector<std::string> roots;
  for (std::string root : folders) {
    if (root.empty() || (root.back() != '/' && root.back() != '\\')) root += '/';
    roots.push_back(root);
  }
  std::vector<std::string> paths;
  collect(lister, roots, std::string(), ".ewav", 0, paths);
  // The dot in the suffix keeps "a.ewav" out of this pass, so no file is collected twice.
  collect(lister, roots, std::string(), ".wav", 0, paths);
  std::vector<Item> items;
  items.reserve(paths.size());
  for (const std::string& p : paths) {
    const wxString extra(p.c_str(), *wxConvFileName);
    if (!extra.empty()) items.push_back({itemText(extra), extra});  // a name that does not convert is left out
  }
  return items;
}

wxString qelImpulseList::itemText(const wxString& relative) {
  wxString text(relative);
  text.Replace("/", " | ");
  text.Replace("\\", " | ");
  // "amps/clean.ewav" becomes "amps | clean", while "amps/clean.wav" keeps its ending, which tells
  // the two apart in the list.
  text.Replace(".ewav", "");
  return text;
}

wxString qelImpulseList::pickedName(const wxString& selectedExtra, const wxString& pickedRelative) {
  if (!selectedExtra.empty()) return selectedExtra;
  // The selector keeps to the folder; a name leading out of it is not sent all the same.
  if (pickedRelative.empty() || qelHasParentComponent(pickedRelative.utf8_string())) return wxString();
  return pickedRelative;
}

wxString qelImpulseList::listedName(const wxArrayString& folders, const wxString& path) {
  for (size_t i = 0; i < folders.size(); ++i) {
    wxString root = folders[i];
    if (root.empty()) continue;
    // Without the closing slash, a folder "/a/imp" would also claim "/a/impulses/x.wav".
    if (!root.EndsWith("/")) root += "/";
    if (!path.StartsWith(root)) continue;
    const wxString relative = path.Mid(root.length());
    if (relative.empty() || qelHasParentComponent(relative.utf8_string())) return wxString();
    // An earlier folder's file of that name is the one the list names.
    for (size_t k = 0; k < i; ++k)
      if (wxFileExists(folders[k] + "/" + relative)) return wxString();
    return relative;
  }
  return wxString();
}
