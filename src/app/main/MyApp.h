#pragma once

#include "app/host/qelFormatWrapperLive.h"
#include "app/prefs/qelPref.h"

#include <wx/app.h>

#include <memory>

class qelWxGuiNotifier;
class qelWxMessagePresenter;

// The standalone host: builds the engine, restores the chain of the previous
// run, puts the engine's window into the main frame, and at exit keeps the
// chain for the next start. Members are destroyed in reverse: the preferences
// are saved before the wrapper goes.
class MyApp : public wxApp {
 public:
  MyApp();
  ~MyApp() override;
  bool OnInit() override;
  int OnExit() override;

  qelFormatWrapperLive m_wrapper;
  qelPref m_preferences;

 private:
  std::unique_ptr<qelWxMessagePresenter> m_pPresenter;
  std::unique_ptr<qelWxGuiNotifier> m_pNotifier;
};

extern MyApp* g_pMyApp;

