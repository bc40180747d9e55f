#pragma once

// The HTML session log: rewritten for every run, one row table per record, opened and
// closed for every write so the file is complete at any moment. It receives this
// program's records directly (as the log writer) and wx's own messages as a wxLog target.
//
// Switching logging on for a run:
//   qelLogSetEnabled(true);  // before construction: the header is written only while logging is on
//   delete wxLog::SetActiveTarget(new qelPBlog(title, qelDataFilePath("/Session.htm")));
// Deleting the active target at the end of the run writes the footer.

#include "framework/qelLog.h"

#include <wx/log.h>

#include <string>

class qelPBlog : public wxLog, public qelLogWriter {
 public:
  // Deletes any old file at the path; writes the header when logging is on. An empty
  // path is refused (nothing is deleted or written). Installs itself as the log writer.
  qelPBlog(const std::string& title, const std::string& path);
  ~qelPBlog() override;

  void writeRecord(uint32_t level, const std::string& row) override;

  const std::string& path() const { return m_strPath; }
  bool isOk() const { return m_bOk; }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

 private:
  void append(const std::string& text);

  std::string m_strPath;  // full, normalised path of the log file
  bool m_bOk = false;     // header written
};

// Whether a session log has ever been created in this process.
bool qelPBlogIsOpen();

// Instruction-set class of this processor, as the header names it.
std::string qelGetProcessorTargetName();
