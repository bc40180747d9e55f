#pragma once

// Opens the editors and measurements of the Tweak dialogs: builds the dialog, hands an
// editor of the Tweak frame its module (for the engine lock of live edits), binds it
// (from a Tweak page, or through the module's own binder for the panels' editor
// buttons), runs it through the installed modal runner, destroys it, and re-prepares
// the module where the re-prepare contract asks for it (qelTweakReprepare.h).

#include <wx/string.h>

#include <cstdint>
#include <functional>

class II_miscCoreAccess;
class wxWindow;
struct tweakPageEntry;

// The binders of the module interface a panel's editor button goes through.
enum class qelTweakBinder { filter, tonestack, tube };

class II_miscTweakEditorFactory {
 public:
  virtual ~II_miscTweakEditorFactory() = default;

  // The page's dialog over parent. afterRun (may be empty) runs when the modal loop has
  // ended, before the dialog is destroyed and before any re-prepare. False when the
  // kind has no dialog (pictures) or its slot is empty (logged); then nothing ran and
  // the module is untouched.
  virtual bool openPage(wxWindow* parent, II_miscCoreAccess* module, const tweakPageEntry& page,
                        const std::function<void()>& afterRun) = 0;

  // A panel's editor button: the editor titled caption, bound by the module's
  // setupFilterTweak, setupTonestackTweak or setupTubeTweak with index. The module is
  // not re-prepared here: the editor's loop may remove the panel and its module, so the
  // panel re-prepares (tone stack and tube) only when it is still there.
  virtual bool openBound(wxWindow* parent, II_miscCoreAccess& module, qelTweakBinder binder, int32_t index,
                         const wxString& caption) = 0;
};

// Installs the process-wide factory (null removes it); returns the previous one.
II_miscTweakEditorFactory* qelInstallTweakEditorFactory(II_miscTweakEditorFactory* factory);
// The installed factory, or null.
II_miscTweakEditorFactory* qelGetTweakEditorFactory();
