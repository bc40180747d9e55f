#pragma once

// The stack of the GUI's own open modal dialogs. While it holds any, every module
// panel of the chain is disabled and input aimed at windows outside the toolkit is
// dropped; both come back when the last dialog leaves. The main GUI derives from it,
// and dialogs find it by walking up from their parent window.

#include <wx/window.h>

#include <cstdint>
#include <mutex>
#include <vector>

class II_miscNativeAccess;

class qelModalWindowStack {
 public:
  qelModalWindowStack() = default;
  virtual ~qelModalWindowStack() = default;
  qelModalWindowStack(const qelModalWindowStack&) = delete;
  qelModalWindowStack& operator=(const qelModalWindowStack&) = delete;

  // The engine whose chain panels are disabled while a dialog is open (not owned).
  void setModalStackEngine(II_miscNativeAccess* engine) { m_pModalEngine = engine; }

  // Registers an open modal dialog (the same window may stand more than once).
  void storeModalWindowOnStack(wxWindow* window);
  // Takes the first occurrence of the window off; a window not on the stack changes nothing.
  void removeModalWindowOnStack(wxWindow* window);
  std::size_t modalWindowCount();

  // The stack of the main GUI that holds this window, or null.
  static qelModalWindowStack* findFor(wxWindow* window);

  // False while any stack holds a dialog: input to windows outside the toolkit is dropped.
  static bool isForeignInputAllowed();

  // The skinned message box on the main GUI given as parent, in a style of
  // framework/qelMessage.h. Returns the answer of the pressed key (kQelAnswerYes,
  // kQelAnswerOk, kQelAnswerNo, kQelAnswerCancel); on any failure the refusing answer of
  // the style (No when it has No, else Cancel).
  static int qelMessage(wxWindow* parent, long style, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // The same for a text that is shown as it is, never read as a format.
  static int qelMessageText(wxWindow* parent, long style, const wxString& text);

 protected:
  // Enables or disables the panel of every chain module; runs under m_modalLock.
  virtual void enableModulePanels(bool enable);

 private:
  std::recursive_mutex m_modalLock;         // guards m_pModalWindows; taken before the engine lock
  std::vector<wxWindow*> m_pModalWindows;   // open dialogs in the order they were stored
  II_miscNativeAccess* m_pModalEngine = nullptr;
};
