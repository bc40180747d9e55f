#pragma once

// Reader and writer of small text and INI files. Reading detects the encoding from a
// byte-order mark or the pattern of zero bytes, and reads text without either as UTF-8
// when it is well-formed UTF-8 (else as ISO-8859-1); writing puts the same encoding
// and mark back (text without a mark is written as UTF-8 without one) through a
// temporary file renamed over the target. Files above QEL_MAX_SETTINGS_FILE_BYTES are
// neither read nor rewritten. The object remembers the bytes it last read whole or
// wrote, so that a caller can leave a file alone that would be written as it is.

#include "framework/qelFile.h"
#include "framework/qelTextCodec.h"

#include <wx/textfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class qelTextFile : public wxTextFile {
 public:
  qelTextFile();
  ~qelTextFile() override;

  // INI access; entry lines are "key = value" (Dos line ends).
  std::string findValue(const std::string& key, const std::string& defaultValue) const;
  bool readEntry(const std::string& section, const std::string& key, std::string* value, bool unquote) const;
  // Sets (or removes) the key in the section and saves; returns whether the save worked.
  bool writeEntry(const std::string& section, const std::string& key, const std::string& value, bool remove);
  // Sets (or removes) the key in the section, as writeEntry does, without saving.
  void setEntry(const std::string& section, const std::string& key, const std::string& value, bool remove);
  // Saves the lines unless the file holds their bytes already, as this object last read it
  // whole or wrote it; true when the file holds them afterwards. A file not read whole is
  // always saved (and one refused for its size never is, as by Write).
  bool saveIfChanged();
  bool splitEntry(int32_t line, std::string* key, std::string* value) const;

  int32_t findEntry(const std::string& key) const;
  bool removeEntry(const std::string& key);
  bool replaceEntry(const std::string& key, const std::string& value);
  bool appendEntry(const std::string& key, const std::string& value);
  // The key's value read whole as a signed number (qelStoredNumber); false when it is
  // missing or no number of 32 bits.
  bool readInt(const std::string& key, int32_t* value) const;
  wxString getText() const;

  int32_t m_iEncoding = 0;     // found by the last read, used by the next write
  bool m_bForceUtf8 = false;   // read as UTF-8 whatever the first bytes say
  bool m_bRefused = false;     // too large to read: never rewritten

 protected:
  bool OnExists() const override;
  bool OnOpen(const wxString& name, wxTextBufferOpenMode mode) override;
  bool OnClose() override;
  bool OnRead(const wxMBConv& conv) override;
  bool OnWrite(wxTextFileType typeNew, const wxMBConv& conv) override;

 private:
  // The lines as the file's bytes, in the encoding of m_iEncoding with its mark.
  std::string encoded(wxTextFileType typeNew) const;

  std::unique_ptr<qelFile> m_fileIO;  // the file being read
  std::optional<std::string> m_onDisk;  // the file's bytes as last read whole or written
};
