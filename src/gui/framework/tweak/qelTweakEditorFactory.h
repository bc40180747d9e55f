#pragma once

// The program's editor factory: one slot per Tweak page kind, filled by the editors and
// measurements as they register (qelRegisterTweakEditors), each run through the
// injected modal runner. Filter, tube and tone-stack editors are bound through their
// binding interfaces and need no binding of their own.

#include "gui/framework/tweak/II_miscTweakEditorFactory.h"

#include <wx/dialog.h>

#include <functional>
#include <map>
#include <memory>

class II_miscModalRunner;

// Builds one kind of editor over parent with the opener's caption and style.
using qelTweakEditorMaker =
    std::function<std::unique_ptr<wxDialog>(wxWindow* parent, const wxString& caption, long style)>;
// Binds a built editor to a page (its set or setStruct with the page's fields).
using qelTweakPageBinding = std::function<void(wxDialog& editor, const tweakPageEntry& page, II_miscCoreAccess* module)>;

class qelTweakEditorFactory : public II_miscTweakEditorFactory {
 public:
  explicit qelTweakEditorFactory(II_miscModalRunner& runner) : m_runner(runner) {}

  // Fills the slot of a page kind. An empty binding is allowed for the kinds whose
  // editor implements a binding interface (filters, tube stage, tone stack).
  void setEditor(int32_t kind, qelTweakEditorMaker make, qelTweakPageBinding bind = {});
  bool hasEditor(int32_t kind) const;

  bool openPage(wxWindow* parent, II_miscCoreAccess* module, const tweakPageEntry& page,
                const std::function<void()>& afterRun) override;
  bool openBound(wxWindow* parent, II_miscCoreAccess& module, qelTweakBinder binder, int32_t index,
                 const wxString& caption) override;

  // The caption and style an opened page's dialog gets.
  static wxString pageCaption(const tweakPageEntry& page);
  static long pageStyle(int32_t kind);

 private:
  struct Slot {
    qelTweakEditorMaker make;
    qelTweakPageBinding bind;
  };
  // Binds through the editor's binding interface; false when it has none for the kind.
  static bool bindByInterface(wxDialog& editor, const tweakPageEntry& page, II_miscCoreAccess* module);

  II_miscModalRunner& m_runner;
  std::map<int32_t, Slot> m_slots;
};

// Fills the factory's slots with every editor and measurement of this program.
void qelRegisterTweakEditors(qelTweakEditorFactory& factory);
