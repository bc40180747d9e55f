#include "framework/qelTextFile.h"

qelTextFile::qelTextFile() = default;
qelTextFile::~qelTextFile() = default;

std::string qelTextFile::findValue(const std::string&, const std::string& defaultValue) const { return defaultValue; }
bool qelTextFile::readEntry(const std::string&, const std::string&, std::string* value, bool) const {
  if (value) value->clear();
  return false;
}
bool qelTextFile::writeEntry(const std::string&, const std::string&, const std::string&, bool) { return false; }
bool qelTextFile::splitEntry(int32_t, std::string*, std::string*) const { return false; }
int32_t qelTextFile::findEntry(const std::string&) const { return -1; }
bool qelTextFile::removeEntry(const std::string&) { return false; }
bool qelTextFile::replaceEntry(const std::string&, const std::string&) { return false; }
bool qelTextFile::appendEntry(const std::string&, const std::string&) { return false; }
bool qelTextFile::readInt(const std::string&, int32_t*) const { return false; }
wxString qelTextFile::getText() const { return wxString(); }
bool qelTextFile::OnExists() const { return false; }
bool qelTextFile::OnOpen(const wxString&, wxTextBufferOpenMode) { return false; }
bool qelTextFile::OnClose() { return true; }
bool qelTextFile::OnRead(const wxMBConv&) { return false; }
bool qelTextFile::OnWrite(wxTextFileType, const wxMBConv&) { return false; }
