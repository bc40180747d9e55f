#include "framework/qelTextFile.h"

#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelStoredNumber.h"
#include "framework/qelUnicode.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

struct EncodingRule {
  const char* logText;
  int32_t code;
  size_t start;  // where the text begins
};

// Chooses the encoding from the first four bytes (missing bytes read as 0).
EncodingRule detectEncoding(const uint8_t b[4], bool forceUtf8) {
  if (forceUtf8) return {"File is forcebly read as UTF8", 1, 0};
  if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return {"File is aparently UTF32BE", 4, 4};
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) return {"File is aparently UTF32LE", 5, 4};
  if (b[0] == 0xFE && b[1] == 0xFF) return {"File is aparently UTF16BE", 2, 2};
  if (b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0) return {"File is aparently UTF16BE (no header!)", 2, 0};
  if (b[0] == 0xFF && b[1] == 0xFE) return {"File is aparently UTF16LE", 3, 2};
  if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) return {"File is aparently UTF16LE (no header!)", 3, 0};
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return {"File is aparently UTF8", 1, 3};
  return {"File is aparently ANSI", 0, 0};
}

qelTextEncoding encodingOf(int32_t code) {
  return code >= 0 && code <= 5 ? static_cast<qelTextEncoding>(code) : qelTextEncoding::Ansi;
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

wxString fromCodePoints(const std::u32string& s) {
  std::string bytes;
  for (char32_t c : s) qelAppendUtf8(bytes, c);
  return wxString::FromUTF8(bytes.data(), bytes.size());
}

std::string trimmed(const std::string& s) {
  static constexpr const char* kBlanks = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool equalsIgnoringCase(const wxString& a, const std::string& b) { return a.CmpNoCase(wxString::FromUTF8(b)) == 0; }

bool isHeaderLine(const std::string& s) { return !s.empty() && s.front() == '[' && s.back() == ']'; }

// A line's INI text: its UTF-8 form up to any NUL, without surrounding blanks. Reads
// and writes judge section headers by the same text.
std::string iniText(const wxString& line) { return trimmed(utf8(line)); }

wxString entryLine(const std::string& key, const std::string& value) {
  return wxString::FromUTF8(key + " = " + value);
}

const char* lineEnd(wxTextFileType type) {
  switch (type) {
    case wxTextFileType_Unix: return "\n";
    case wxTextFileType_Mac: return "\r";
    default: return "\r\n";
  }
}

}  // namespace

qelTextFile::qelTextFile() = default;

qelTextFile::~qelTextFile() { OnClose(); }

bool qelTextFile::OnExists() const {
  struct stat st {};
  return stat(utf8(m_strBufferName).c_str(), &st) == 0;
}

bool qelTextFile::OnOpen(const wxString& name, wxTextBufferOpenMode mode) {
  m_fileIO = std::make_unique<qelFile>(utf8(name).c_str(), mode == ReadAccess ? 0 : 1);
  return m_fileIO->IsOpened();
}

bool qelTextFile::OnClose() {
  m_fileIO.reset();
  return true;
}

bool qelTextFile::OnRead(const wxMBConv&) {
  if (!m_fileIO || !m_fileIO->IsOpened()) return false;
  std::string bytes;
  const qelFile::LimitedRead got = m_fileIO->readUpTo(bytes, QEL_MAX_SETTINGS_FILE_BYTES);
  if (got == qelFile::LimitedRead::TooLarge) {
    QEL_LOG(QEL_LOG_ERROR, "%s is larger than %lld bytes and is not read", utf8(m_strBufferName).c_str(),
            static_cast<long long>(QEL_MAX_SETTINGS_FILE_BYTES));
    m_bRefused = true;
    return false;
  }
  uint8_t first[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) first[i] = static_cast<uint8_t>(bytes[i]);
  QEL_LOG(QEL_LOG_VERBOSE, "First 4 bytes in file: 0x%02x 0x%02x 0x%02x 0x%02x", first[0], first[1], first[2],
          first[3]);
  EncodingRule rule = detectEncoding(first, m_bForceUtf8);
  qelTextEncoding encoding = encodingOf(rule.code);
  // Text without a mark that is well-formed UTF-8 is what every editor writes:
  // read it as such. It keeps code 0, which is written back as UTF-8 without a mark.
  if (rule.code == 0 && qelIsWellFormedUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    rule.logText = "File is aparently UTF8 (no header!)";
    encoding = qelTextEncoding::Utf8;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "%s", rule.logText);
  m_iEncoding = rule.code;
  const size_t start = std::min(rule.start, bytes.size());
  std::u32string decoded;
  qelDecodeText(encoding, reinterpret_cast<const uint8_t*>(bytes.data()) + start, bytes.size() - start, decoded, true);

  std::u32string line;
  bool pendingCr = false;
  auto finishLine = [&](wxTextFileType type) {
    AddLine(fromCodePoints(line), type);
    line.clear();
  };
  for (char32_t c : decoded) {
    if (pendingCr) {
      pendingCr = false;
      if (c == U'\n') {
        finishLine(wxTextFileType_Dos);
        continue;
      }
      finishLine(wxTextFileType_Mac);
    }
    if (c == U'\r')
      pendingCr = true;
    else if (c == U'\n')
      finishLine(wxTextFileType_Unix);
    else
      line.push_back(c);
  }
  if (!line.empty() || pendingCr) finishLine(wxTextFileType_None);
  if (got == qelFile::LimitedRead::Whole)
    m_onDisk = std::move(bytes);
  else
    m_onDisk.reset();
  return got == qelFile::LimitedRead::Whole;
}

bool qelTextFile::OnWrite(wxTextFileType typeNew, const wxMBConv&) {
  const std::string target = qelAbsolutePath(utf8(m_strBufferName));
  if (m_bRefused) {
    // Its content was never read: writing would replace it by the few lines held.
    QEL_LOG(QEL_LOG_ERROR, "%s was not read, so it is not rewritten", target.c_str());
    return false;
  }
  std::string bytes = encoded(typeNew);
  const bool ok = qelAtomicFile::writeWhole(target, bytes.data(), bytes.size());
  // A failed write leaves the file as it was, so what it holds is still known.
  if (ok)
    m_onDisk = std::move(bytes);
  else
    QEL_LOG(QEL_LOG_ERROR, "can't write buffer '%s' to disk.", target.c_str());
  return ok;
}

std::string qelTextFile::encoded(wxTextFileType typeNew) const {
  const qelTextEncoding encoding = encodingOf(m_iEncoding);
  std::string bytes = qelByteOrderMark(encoding);
  const size_t count = GetLineCount();
  for (size_t i = 0; i < count; ++i) {
    std::string text = utf8(GetLine(i));
    const wxTextFileType type = typeNew != wxTextFileType_None ? typeNew : GetLineType(i);
    if (type != wxTextFileType_None || i + 1 < count) text += lineEnd(type);
    qelEncodeText(encoding, qelUtf8ToUtf32(text), bytes);
  }
  return bytes;
}

bool qelTextFile::saveIfChanged() {
  if (!m_bRefused && m_onDisk && *m_onDisk == encoded(wxTextFileType_None)) return true;
  return Write(wxTextFileType_None);
}

bool qelTextFile::splitEntry(int32_t index, std::string* key, std::string* value) const {
  if (index < 0 || static_cast<size_t>(index) >= GetLineCount()) return false;
  const std::string line = utf8(GetLine(static_cast<size_t>(index)));
  const size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  std::string k = trimmed(line.substr(0, eq));
  std::string v = trimmed(line.substr(eq + 1));
  if (k.empty() || v.empty()) return false;
  if (key) *key = std::move(k);
  if (value) *value = std::move(v);
  return true;
}

int32_t qelTextFile::findEntry(const std::string& key) const {
  const size_t count = GetLineCount();
  std::string k;
  for (size_t i = 0; i < count && i <= INT32_MAX; ++i) {
    if (splitEntry(static_cast<int32_t>(i), &k, nullptr) && k == key) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string qelTextFile::findValue(const std::string& key, const std::string& defaultValue) const {
  const int32_t index = findEntry(key);
  std::string value;
  if (index >= 0 && splitEntry(index, nullptr, &value)) return value;
  return defaultValue;
}

bool qelTextFile::readEntry(const std::string& section, const std::string& key, std::string* value,
                            bool unquote) const {
  if (value) value->clear();
  bool inSection = section.empty();
  const size_t count = GetLineCount();
  std::string k;
  std::string v;
  for (size_t i = 0; i < count && i <= INT32_MAX; ++i) {
    if (inSection && splitEntry(static_cast<int32_t>(i), &k, &v) && k == key) {
      if (unquote) {
        v = trimmed(v);
        if (!v.empty() && v.back() == '"') v.pop_back();
        if (!v.empty() && v.front() == '"') v.erase(0, 1);
      }
      if (value) *value = v;
      return true;
    }
    if (!section.empty()) {
      const std::string line = iniText(GetLine(i));
      if (isHeaderLine(line)) {
        inSection = equalsIgnoringCase(wxString::FromUTF8(line), "[" + section + "]");
        if (inSection)
          QEL_LOG(QEL_LOG_VERBOSE, "Found our section %s", section.c_str());
        else
          QEL_LOG(QEL_LOG_VERBOSE, "Found other section %s", line.c_str());
      }
    }
  }
  return false;
}

bool qelTextFile::writeEntry(const std::string& section, const std::string& key, const std::string& value,
                             bool remove) {
  setEntry(section, key, value, remove);
  return Write(wxTextFileType_None);
}

void qelTextFile::setEntry(const std::string& section, const std::string& key, const std::string& value,
                           bool remove) {
  const std::string header = "[" + section + "]";
  size_t insertAt = 0;
  size_t sectionEnd = GetLineCount();
  bool found = false;
  if (section.empty()) {
    found = GetLineCount() > 0;
  } else {
    for (size_t i = 0; i < GetLineCount(); ++i) {
      if (equalsIgnoringCase(wxString::FromUTF8(iniText(GetLine(i))), header)) {
        QEL_LOG(QEL_LOG_VERBOSE, "Found section %s", section.c_str());
        found = true;
        insertAt = i + 1;
        sectionEnd = GetLineCount();
        for (size_t j = insertAt; j < GetLineCount(); ++j) {
          if (isHeaderLine(iniText(GetLine(j)))) {
            sectionEnd = j;
            break;
          }
        }
        break;
      }
    }
  }

  // The first entry line of the key in [from, to), or to when there is none.
  auto entryIn = [&](size_t from, size_t to) {
    std::string k;
    for (size_t i = from; i < to && i <= INT32_MAX; ++i) {
      if (splitEntry(static_cast<int32_t>(i), &k, nullptr) && k == key) return i;
    }
    return to;
  };

  if (found && !remove) {
    InsertLine(entryLine(key, value), insertAt, wxTextFileType_Dos);
    const size_t older = entryIn(insertAt + 1, sectionEnd + 1);
    if (older < sectionEnd + 1) RemoveLine(older);
  } else if (found) {
    const size_t older = entryIn(insertAt, sectionEnd);
    if (older < sectionEnd) RemoveLine(older);
  } else if (!remove) {
    QEL_LOG(QEL_LOG_VERBOSE, "Inserting Section %s", header.c_str());
    AddLine(wxString::FromUTF8(header), wxTextFileType_Dos);
    if (section.empty())
      InsertLine(entryLine(key, value), 0, wxTextFileType_Dos);
    else
      AddLine(entryLine(key, value), wxTextFileType_Dos);
  }
}

bool qelTextFile::removeEntry(const std::string& key) {
  const int32_t index = findEntry(key);
  if (index < 0) return false;
  RemoveLine(static_cast<size_t>(index));
  return true;
}

bool qelTextFile::replaceEntry(const std::string& key, const std::string& value) {
  const int32_t index = findEntry(key);
  if (index < 0) return false;
  RemoveLine(static_cast<size_t>(index));
  InsertLine(entryLine(key, value), static_cast<size_t>(index), wxTextFileType_Dos);
  return true;
}

bool qelTextFile::appendEntry(const std::string& key, const std::string& value) {
  if (key.find('=') != std::string::npos) {
    QEL_LOG(QEL_LOG_BUG, "First string may not include a '=' character.");
    return false;
  }
  AddLine(entryLine(key, value), wxTextFileType_Dos);
  return true;
}

bool qelTextFile::readInt(const std::string& key, int32_t* value) const {
  const std::optional<int64_t> n = qelStoredNumber::parse(findValue(key, ""), INT32_MIN, INT32_MAX);
  if (!n) return false;
  if (value) *value = static_cast<int32_t>(*n);
  return true;
}

wxString qelTextFile::getText() const {
  wxString text;
  for (size_t i = 0; i < GetLineCount(); ++i) text += GetLine(i) + wxS("\r\n");
  return text;
}
