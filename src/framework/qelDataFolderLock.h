#pragma once

#include <string>

// One program per data folder. Two programs on one folder would both write the chain,
// the options and the preferences at exit, and the last to close would undo the other's
// session; a second start therefore asks this lock first and ends while another program
// holds it. The lock is advisory (flock on a file of the folder) and belongs to the open
// file: the system drops it when the program ends, however it ends, so a crash never
// blocks a later start, and a restart of the program in place (exec) takes it anew.
// Where no lock can be made (a folder that is read-only, or on a file system without
// locks) the program starts as it always did. Touches files; never for the audio thread.
class qelDataFolderLock {
 public:
  enum class State {
    Unavailable,    // no lock could be made here; nothing is known of other programs
    Held,           // this program holds the folder
    HeldElsewhere,  // another program runs on the folder
  };
  static constexpr const char* kFileName = "/.running.lock";

  qelDataFolderLock() = default;
  ~qelDataFolderLock();
  qelDataFolderLock(const qelDataFolderLock&) = delete;
  qelDataFolderLock& operator=(const qelDataFolderLock&) = delete;

  // Takes the folder's lock, making the folder (quietly; its check says what fails) and
  // the empty lock file when they are missing; nothing in the folder is changed
  // otherwise. A lock already held by this object is released first.
  State take(const std::string& folder);
  State state() const { return m_state; }
  void release();

  // The box of a start that finds the folder held.
  static std::string runningText(const std::string& folder);

 private:
  int m_fd = -1;
  State m_state = State::Unavailable;
};
