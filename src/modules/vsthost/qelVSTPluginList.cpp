/*
 * Keeps a table of plug-in library files in memory, loads and saves it as numbered text keys, and
 * renews it by walking the search folders. A scan needs the folders from readSearchPaths and the
 * rows and checksum from readPluginList, since it compares what it finds with those and probes
 * just the files that are new, changed or of unknown state. It then replaces the rows and saves
 * them. The lookups work on the rows in memory, and marking or clearing a crash changes them there
 * without saving, so a separate writePluginList call makes such a change last.
 */
#include "modules/vsthost/qelVSTPluginList.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelStoredNumber.h"
#include "framework/qelTextFile.h"
#include "modules/vsthost/qelVSThost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The shared ending of the lookups. On a miss the entry loses its former name, path and id, so an
// object reused for several lookups does not pass for an earlier hit.
void copyOrEmpty(const VSTpluginEntry* found, VSTpluginEntry& entry) {
  if (found != nullptr) {
    entry = *found;
    return;
  }
  entry.sName.clear();
  entry.sPath.clear();
  entry.iID = 0;
  entry.sReason.clear();
  entry.bOpenCrashed = false;
  entry.sFileFacts.clear();
}

// The same row to the user: all but the file facts.
bool sameRow(VSTpluginEntry a, const VSTpluginEntry& b) {
  // The first row is taken by value so that its facts can be overwritten here; the comparison then
  // covers every other field, including ones added to the struct later.
  a.sFileFacts = b.sFileFacts;
  return a == b;
}

}  // namespace

qelVSTPluginList::qelVSTPluginList(std::string dataDir) : m_sDataDir(std::move(dataDir)) {}

bool qelVSTPluginList::isMarkerID(uint32_t iID) {
  return iID == qelVSThost::kIdCrashed || iID == qelVSThost::kIdNoPlugin;
}

// Adds position times signed byte value over each path, wrapping at 32 bits. "/a" gives 0*47 +
// 1*97 = 97 and "/b" gives 98, so the two together give 195 in either order: the order in which
// the folders are walked does not matter. A byte of 0x80 or more counts as negative, for example
// 0xC3 as -61. No paths give 0.
int32_t qelVSTPluginList::checksum(const std::vector<std::string>& paths) {
  uint32_t sum = 0;
  for (const std::string& path : paths) {
    for (size_t i = 0; i < path.size(); ++i)
      sum += static_cast<uint32_t>(i) * static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(path[i])));
  }
  return static_cast<int32_t>(sum);
}

// Both stored files hold one value per line, so a line break inside a name or path would start a
// new line there. Bytes from 0x80 up stay, which keeps UTF-8 text whole.
std::string qelVSTPluginList::stripControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out.push_back(c);
  }
  return out;
}

void qelVSTPluginList::readPluginList(const MessageSink* sink) {
  QEL_SCOPE("VSTpluginsgui::readPluginList");
  m_aPlugins.clear();
  m_iCRC = 0;
  m_bTooLarge = false;
  const std::string path = listFilePath();
  qelTextFile file;
  // Open runs only when the file exists. Returning here leaves an empty list with checksum 0, so
  // the next scan that finds libraries with a nonzero checksum probes them.
  if (access(path.c_str(), F_OK) != 0 || !file.Open(wxString::FromUTF8(path))) {
    m_bTooLarge = file.m_bRefused;
    return;
  }
  const uint32_t version = qelStoredNumber::readListNumber(file.findValue("Version", "0"));
  // A different version only leads to a message, and only if the caller gave a sink; the rows are
  // read all the same.
  if (version != static_cast<uint32_t>(kListVersion) && sink != nullptr && *sink) {
    (*sink)(kQelBoxOkInfo,
            "The stored plug-in list is outdated and some plug-ins may be marked\nas \"disabled\". The plug-ins can be "
            "used anyway but it is recommended you delete & refresh the list.");
  }
  for (int32_t i = 0;; ++i) {
    const std::string prefix = std::to_string(i) + "_";
    const std::string id = file.findValue(prefix + "id", "");
    // Rows are numbered from 0 without gaps, and the first number without an id ends the list. An
    // id of "0" is text and therefore still a row.
    if (id.empty()) break;
    VSTpluginEntry entry;
    entry.sName = file.findValue(prefix + "name", "");
    entry.sPath = file.findValue(prefix + "path", "");
    entry.iID = qelStoredNumber::readListNumber(id);
    entry.bEnabled = equalsIgnoringAsciiCase(file.findValue(prefix + "enabled", ""), "yes");
    entry.sReason = file.findValue(prefix + "reason", "");
    entry.bOpenCrashed = equalsIgnoringAsciiCase(file.findValue(prefix + "open_crashed", ""), "yes");
    entry.sFileFacts = file.findValue(prefix + "file", "");
    m_aPlugins.push_back(std::move(entry));
  }
  m_iCRC = qelStoredNumber::readListChecksum(file.findValue("CRC", "0"));
}

std::string qelVSTPluginList::tooLargeText(const std::string& pluginName) const {
  return "The stored plug-in list\n" + listFilePath() + "\nis larger than " +
         std::to_string(QEL_MAX_SETTINGS_FILE_BYTES / (1024 * 1024)) +
         " MiB and was not read, so the VST plug-in " + pluginName +
         " could not be looked up in it.\nPlease use the scan function to make a new list.";
}

bool qelVSTPluginList::writePluginList() const {
  QEL_SCOPE("VSTpluginsgui::writePluginList");
  // The new list replaces the old one only once it is written whole.
  std::string text;
  char line[64];
  for (size_t i = 0; i < m_aPlugins.size(); ++i) {
    const VSTpluginEntry& e = m_aPlugins[i];
    // The buffer takes numbers only: the longest id line is 38 characters and the checksum and
    // version together at most 42. Names and paths have no such bound and are appended to the
    // string directly.
    std::snprintf(line, sizeof line, "%zu_id = %u\r\n", i, e.iID);
    text += line;
    text += std::to_string(i) + "_name = " + stripControls(e.sName) + "\r\n";
    text += std::to_string(i) + "_path = " + stripControls(e.sPath) + "\r\n";
    text += std::to_string(i) + "_enabled = " + (e.bEnabled ? "yes" : "no") + "\r\n";
    // Only where there is one: older readers skip the key, and a list without reasons stays as it was.
    const std::string reason = stripControls(e.sReason);
    if (!reason.empty()) text += std::to_string(i) + "_reason = " + reason + "\r\n";
    if (e.bOpenCrashed) text += std::to_string(i) + "_open_crashed = yes\r\n";
    const std::string facts = stripControls(e.sFileFacts);
    if (!facts.empty()) text += std::to_string(i) + "_file = " + facts + "\r\n";
  }
  std::snprintf(line, sizeof line, "CRC = %d\r\nVersion = %d\r\n", m_iCRC, kListVersion);
  text += line;
  const std::string path = listFilePath();
  if (!qelAtomicFile::writeWhole(path, text.data(), text.size())) {
    QEL_LOG(QEL_LOG_ERROR, "Could not write %s; the previous list stays", path.c_str());
    return false;
  }
  return true;
}

void qelVSTPluginList::readSearchPaths() {
  QEL_SCOPE("VSTpluginsgui::readSearchPaths");
  m_aPaths.clear();
  const std::string path = pathsFilePath();
  qelTextFile file;
  if (access(path.c_str(), F_OK) != 0 || !file.Open(wxString::FromUTF8(path))) return;
  for (int32_t i = 0; i < kMaxPaths; ++i) {
    std::string value;
    // The first missing number ends the list, so the folders have to be stored from 0 without
    // gaps.
    if (!file.readEntry(kPathsSection, std::to_string(i), &value, true)) break;
    m_aPaths.push_back(value);
  }
}

void qelVSTPluginList::writeSearchPaths() const {
  QEL_SCOPE("VSTpluginsgui::writeSearchPaths");
  const std::string path = pathsFilePath();
  qelTextFile file;
  if (access(path.c_str(), F_OK) != 0 || !file.Open(wxString::FromUTF8(path))) {
    QEL_LOG(QEL_LOG_WARNING, "Could not open %s. Will try to create", path.c_str());
    if (!file.Create(wxString::FromUTF8(path))) {
      QEL_LOG(QEL_LOG_ERROR, "Could not create %s; the search folders are not saved", path.c_str());
      return;
    }
  }
  // Goes through all kMaxPaths numbers, not just those in use, so that entries left from a longer
  // list are handled too. With two folders, 0 and 1 get their text, and from 2 on the text is
  // empty and the last argument true.
  for (int32_t i = 0; i < kMaxPaths; ++i) {
    const bool used = static_cast<size_t>(i) < m_aPaths.size();
    file.writeEntry(kPathsSection, std::to_string(i), used ? stripControls(m_aPaths[static_cast<size_t>(i)]) : "",
                    !used);
  }
}

std::vector<std::string> qelVSTPluginList::listLibraries(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  // A folder inside another search folder (or one listed twice, or reached by a link) walks
  // the same files again: each file is listed once, under the path it was first found by.
  std::set<std::string> seen;
  for (const std::string& folder : folders) {
    // With error codes instead of exceptions, a folder that is missing or fails during the walk
    // ends only its own loop; the next search folder is still walked.
    std::error_code error;
    fs::recursive_directory_iterator it(fs::u8path(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const fs::path& path = it->path();
      std::string extension = path.extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::error_code kind;
      // Only the last extension counts, in any case: "Synth.SO" is taken, "synth.so.1" is not. The
      // file check follows links, so a link to a regular file is listed as well.
      if (extension != ".so" || !it->is_regular_file(kind)) continue;
      std::error_code resolving;
      const fs::path same = fs::weakly_canonical(path, resolving);
      // Where the real path cannot be resolved, the path cleaned up as text serves as the key, so
      // the file is still listed.
      if (seen.insert(resolving ? path.lexically_normal().string() : same.string()).second)
        found.push_back(path.string());
    }
  }
  return found;
}

// A file of 1000 bytes, modified at 50 s and 7 ns, on device 3 with inode 12 gives "1000
// 50.000000007 3:12". The inode tells apart a file renamed into place even if size and time are
// equal. An empty result means unknown, and the scan then asks the file again.
std::string qelVSTPluginList::fileFacts(const std::string& path) {
  // Through a link, the file it names: that is what the loader opens.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::string();
  char text[128];
  std::snprintf(text, sizeof text, "%lld %lld.%09ld %llu:%llu", static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec),
                static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  return text;
}

// The first pass only decides whether anything has to be done; if not, no file is probed and
// nothing is written. The result tells whether the list changed for the user: when a probe again
// gives the same row and only the facts differ, the list is saved but the result is false.
bool qelVSTPluginList::scanForPlugins(const Probe& probe) {
  QEL_SCOPE("VSTpluginsgui::scanForPlugins");
  const std::vector<std::string> paths = listLibraries(m_aPaths);
  const int32_t crc = checksum(paths);
  // An installer renames a new file over the old one: the same paths, another plug-in.
  std::vector<std::string> facts;
  facts.reserve(paths.size());
  bool stale = false;
  for (const std::string& path : paths) {
    facts.push_back(fileFacts(path));
    VSTpluginEntry known;
    // Only listed files can be stale here; a file without a row is left to the checksum.
    if (findPluginByPath(path, known) && (facts.back().empty() || known.sFileFacts != facts.back())) stale = true;
  }
  if (crc == m_iCRC && !stale) return false;
  bool rowsChanged = false;
  std::vector<VSTpluginEntry> scanned;
  scanned.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    VSTpluginEntry known;
    const bool listed = findPluginByPath(path, known);
    if (listed && !facts[i].empty() && known.sFileFacts == facts[i]) {
      // A file probed before and unchanged since is not probed again, whatever its marks.
      scanned.push_back(known);
      continue;
    }
    if (listed)
      QEL_LOG(QEL_LOG_STATUS, "%s %s; asked again", path.c_str(),
              known.sFileFacts.empty() ? "is listed without what the file was" : "changed since it was asked");
    QEL_SCOPE("VSTpluginsgui::scanForPlugins");
    QEL_LOG(QEL_LOG_STATUS, "Quering plug-in with file name %s.", path.c_str());
    uint32_t id = 0;
    std::string name;
    std::string reason;
    const bool usable = probe(path, id, name, reason);
    QEL_LOG(QEL_LOG_STATUS, "Scanned %s", name.c_str());
    VSTpluginEntry entry{name, path, id, usable, usable ? std::string() : reason};
    // These facts were taken before the probe, so a file replaced while it was being probed
    // differs at the next scan and is asked again.
    entry.sFileFacts = facts[i];
    // Applies only to rows stored without facts. Where the old facts are known and differ, the
    // file is a different one, and the new entry drops the crash mark.
    if (listed && known.sFileFacts.empty() && known.bOpenCrashed) {
      // Whether this is the file that took the program down is not known: the mark stays.
      entry.bEnabled = false;
      entry.bOpenCrashed = true;
      entry.sReason = known.sReason;
    }
    if (listed && !sameRow(entry, known)) rowsChanged = true;
    scanned.push_back(std::move(entry));
  }
  const bool changed = crc != m_iCRC || rowsChanged;
  // The old rows are replaced only after the loop because findPluginByPath searches them during
  // it. Files no longer found drop out here. Rows and checksum must both be set before
  // writePluginList, which saves the two together.
  m_aPlugins = std::move(scanned);
  m_iCRC = crc;
  writePluginList();
  return changed;
}

// Crash marks go with the rows, and the checksum of 0 makes the next scan that finds libraries
// with a nonzero checksum probe them all.
void qelVSTPluginList::forgetPluginList() {
  m_aPlugins.clear();
  m_iCRC = 0;
  unlink(listFilePath().c_str());
}

// Letter case is ignored and the first match wins; markOpenCrashed and clearOpenCrashed compare
// the path exactly.
bool qelVSTPluginList::findPluginByPath(const std::string& path, VSTpluginEntry& entry) const {
  const wxString wanted = wxString::FromUTF8(path);
  for (const VSTpluginEntry& e : m_aPlugins) {
    if (wxString::FromUTF8(e.sPath).IsSameAs(wanted, false)) {
      copyOrEmpty(&e, entry);
      return true;
    }
  }
  copyOrEmpty(nullptr, entry);
  return false;
}

// Several files can share an id, above all the two marker ids; the first row in list order is
// returned.
bool qelVSTPluginList::findPluginByID(uint32_t iID, VSTpluginEntry& entry) const {
  for (const VSTpluginEntry& e : m_aPlugins) {
    if (e.iID == iID) {
      copyOrEmpty(&e, entry);
      return true;
    }
  }
  copyOrEmpty(nullptr, entry);
  return false;
}

std::string qelVSTPluginList::getPathByID(uint32_t iID) const {
  // The two markers name files that crashed or are no plug-in: a preset naming them loads nothing.
  if (isMarkerID(iID)) return std::string();
  VSTpluginEntry entry;
  return findPluginByID(iID, entry) ? entry.sPath : std::string();
}

// Every row with this path is marked, while name comes from the first of them and stays as it was
// if there is none.
bool qelVSTPluginList::markOpenCrashed(const std::string& path, std::string& name, const char* reason) {
  bool found = false;
  for (VSTpluginEntry& e : m_aPlugins) {
    if (e.sPath != path) continue;
    if (!found) name = e.sName;
    found = true;
    e.bEnabled = false;
    e.bOpenCrashed = true;
    e.sReason = reason;
  }
  return found;
}

bool qelVSTPluginList::clearOpenCrashed(const std::string& path) {
  bool cleared = false;
  for (VSTpluginEntry& e : m_aPlugins) {
    // Only rows with a crash mark are enabled again, so a file refused for another reason stays
    // disabled.
    if (e.sPath != path || !e.bOpenCrashed) continue;
    cleared = true;
    e.bEnabled = true;
    e.bOpenCrashed = false;
    e.sReason.clear();
  }
  return cleared;
}

// An index outside the list, negative ones included, gives false, so a caller can count up from 0
// until that happens.
bool qelVSTPluginList::getPlugin(int32_t index, VSTpluginEntry& entry) const {
  if (index >= 0 && static_cast<size_t>(index) < m_aPlugins.size()) {
    copyOrEmpty(&m_aPlugins[static_cast<size_t>(index)], entry);
    return true;
  }
  copyOrEmpty(nullptr, entry);
  return false;
}
