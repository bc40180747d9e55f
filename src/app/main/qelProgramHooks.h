#pragma once

// What the core layers leave for the window and the application to fill in, installed for
// the whole process while the program runs: the message boxes, the GUI notifier, the GUI
// factories (main GUI, panels, Tweak editors, the panels' editor dialogs, the file chooser),
// the module chooser, the module registrations, the plug-in host's editor, manager and
// busy hooks, the chain written before a plug-in that crashed before opens again (and
// a few seconds after each change, qelLiveChainKeeper), and the
// answer of modal dialogs on a display without a pointer. The program makes one at
// start-up; it takes them away again when it goes.

#include <memory>

class qelFormatWrapper;
class qelHeldMessagePresenter;
class qelLiveChainFile;
class qelLiveChainKeeper;
class qelSeatlessDialogHook;
class qelWxGuiNotifier;
class qelWxMessagePresenter;

class qelProgramHooks {
 public:
  explicit qelProgramHooks(qelFormatWrapper& wrapper);
  ~qelProgramHooks();
  qelProgramHooks(const qelProgramHooks&) = delete;
  qelProgramHooks& operator=(const qelProgramHooks&) = delete;

  // Boxes raised before the main window is up wait here until it shows.
  qelHeldMessagePresenter& heldPresenter() { return *m_pHeldPresenter; }
  // The chain kept for the next start: what the exit writes, and the plug-in host before a
  // plug-in that crashed before opens.
  qelLiveChainFile& liveChain() { return *m_pLiveChain; }
  // Writes that chain a few seconds after it changes, from start-up to the exit.
  qelLiveChainKeeper& chainKeeper() { return *m_pChainKeeper; }

 private:
  std::unique_ptr<qelWxMessagePresenter> m_pPresenter;
  std::unique_ptr<qelHeldMessagePresenter> m_pHeldPresenter;
  std::unique_ptr<qelWxGuiNotifier> m_pNotifier;
  std::unique_ptr<qelSeatlessDialogHook> m_pSeatlessDialogs;
  std::unique_ptr<qelLiveChainFile> m_pLiveChain;
  std::unique_ptr<qelLiveChainKeeper> m_pChainKeeper;
};
