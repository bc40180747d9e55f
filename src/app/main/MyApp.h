#pragma once

#include "app/host/qelFormatWrapperLive.h"
#include "app/prefs/qelPref.h"
#include "framework/qelDataFolderLock.h"

#include <wx/app.h>

#include <memory>

class qelProgramHooks;

// The standalone host: builds the engine, restores the chain of the previous
// run, puts the engine's window into the main frame, and keeps the chain for the next
// start: a few seconds after each change and at exit. A start on a data folder that another program holds
// says so and ends before it touches the folder. Members are destroyed in reverse:
// the preferences are saved before the wrapper goes, and the folder is let go last.
class MyApp : public wxApp {
 private:
  qelDataFolderLock m_folderLock;

 public:
  MyApp();
  ~MyApp() override;
  bool OnInit() override;
  int OnExit() override;
  // Writes the chain to "/live_preset.dat" once at exit; the main frame calls it before
  // it tears the audio down, OnExit in any case.
  void saveChain();
  // True until the boxes the start held back have been handed to the screen (the main
  // window's first show releases them).
  bool startBoxesWaiting() const;

  qelFormatWrapperLive m_wrapper;
  qelPref m_preferences;

 private:
  std::unique_ptr<qelProgramHooks> m_pHooks;  // what the core layers call into, for the program's life
  bool m_bChainSaved = false;
};

extern MyApp* g_pMyApp;

