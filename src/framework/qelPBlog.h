#pragma once

// The HTML session log: rewritten for every run, one row table per record, opened and
// closed for every write so the file is complete at any moment. It receives this
// program's records directly (as the log writer) and wx's own messages as a wxLog target.
//
// Switching logging on for a run:
//   qelLogSetEnabled(true);  // before construction: the header is written only while logging is on
//   delete wxLog::SetActiveTarget(new qelPBlog(title, qelDataFilePath("/Session.htm")));
// Deleting the active target at the end of the run writes the footer.
//
// The file stays readable: a run of like records from one place is written as its first
// record and one row that counts the rest (qelLogRepeats), and no line of it is blank.
//
// A write that fails (a full disk, a folder that cannot be written) stops the log for the
// rest of the run: nothing more is written, not even the footer, and the stop reporter
// is told once. Something that is no file in the log's place (a folder, a named pipe, a
// device, also through a link) is the user's: it is left as it is, the log is not written
// for the run, and the reporter is told once. A link to a file is written through: the
// old log is the file it names, and the new one is written there. The writes never go
// through wx, whose own error report would come back here as a record.

#include "framework/qelLog.h"
#include "framework/qelLogRepeats.h"
#include "framework/qelRegularFile.h"

#include <wx/log.h>

#include <functional>
#include <string>

class qelPBlog : public wxLog, public qelLogWriter {
 public:
  // Deletes the old log at the path (the file a link names); writes the header when
  // logging is on. An empty path is refused (nothing is deleted or written), and so is
  // a path that holds something that is no file. Installs itself as the log writer.
  qelPBlog(const std::string& title, const std::string& path);
  ~qelPBlog() override;

  void writeRecord(uint32_t level, const std::string& row) override;
  void writeEntry(const qelLogEntry& entry, const std::string& row) override;

  const std::string& path() const { return m_strPath; }
  bool isOk() const { return m_bOk; }
  // True once a write failed, or from the start when the path holds something that is no
  // file; failure() then holds the reason, the system's words or the opener's.
  bool isStopped() const;
  std::string failure() const;

  // Told once, with the text for the user, when the log stops: a write failed, or the
  // log's place holds something that is no file. Called from whichever thread logged,
  // with the log lock held: it must return at once (the program posts a box to its GUI
  // thread, which the start holds back with its other boxes until the main window is up).
  // Null: nobody is told.
  using StopReporter = std::function<void(const std::string& text)>;
  static void setStopReporter(StopReporter reporter);
  // The text the reporter gets for this path and reason.
  static std::string stopText(const std::string& path, const std::string& failure);
  // The text it gets for a path that holds something that is no file, in the opener's words.
  static std::string refusedText(const std::string& path, qelRegularFile::Refusal there);
  // The text it gets for a log its owner made read-only, with the reason the file gives.
  static std::string keptText(const std::string& path, const std::string& reason);

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

 private:
  // The text of a log not written for the run, with why in the opener's words.
  static std::string notWrittenText(const std::string& why);
  void append(const std::string& text);
  // Writes text at the end of the file (after truncating it with create); on failure
  // stops the log and reports it. False when nothing more is to be written.
  bool write(const std::string& text, bool create);
  // Stops the log for the rest of the run and tells the reporter.
  void stop(const std::string& failure, const std::string& told);

  std::string m_strPath;   // full, normalised path of the log file
  bool m_bOk = false;      // header written
  bool m_bStopped = false; // a write failed; guarded by the log lock
  std::string m_sFailure;  // the system's reason; guarded by the log lock
  qelLogRepeats m_repeats; // the run of like records being counted; guarded by the log lock
};

// Whether a session log has ever been created in this process.
bool qelPBlogIsOpen();

// Instruction-set class of this processor, as the header names it.
std::string qelGetProcessorTargetName();
