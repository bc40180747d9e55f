#include "gui/framework/tweak/qelTweakEditorFactory.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscFilterEditor.h"
#include "framework/II_miscTonestackEditor.h"
#include "framework/II_miscTubeEditor.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "gui/framework/tweak/II_miscModalRunner.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/framework/tweak/qelTweakReprepare.h"
#include "gui/framework/tweak/tweakPageEntry.h"

#include <utility>

namespace {
II_miscTweakEditorFactory* g_factory = nullptr;
}  // namespace

II_miscTweakEditorFactory* qelInstallTweakEditorFactory(II_miscTweakEditorFactory* factory) {
  return std::exchange(g_factory, factory);
}

II_miscTweakEditorFactory* qelGetTweakEditorFactory() { return g_factory; }

void qelTweakEditorFactory::setEditor(int32_t kind, qelTweakEditorMaker make, qelTweakPageBinding bind) {
  m_slots[kind] = Slot{std::move(make), std::move(bind)};
}

bool qelTweakEditorFactory::hasEditor(int32_t kind) const {
  auto it = m_slots.find(kind);
  return it != m_slots.end() && it->second.make;
}

wxString qelTweakEditorFactory::pageCaption(const tweakPageEntry& page) {
  switch (page.kind) {
    case TWEAK_PAGE_IR: return "Save as IR...";
    case TWEAK_PAGE_FREQUENCY_RESPONSE: return "Frequency response";
    case TWEAK_PAGE_THD: return "Harmonic Distortion Analysis";
    case TWEAK_PAGE_OSCILLOSCOPE: return "Oscilloscope";
    case TWEAK_PAGE_TRANSIENT: return "Transient";
    case TWEAK_PAGE_CABINET_BOX: return "Cabinet size";
    case TWEAK_PAGE_POWER_SUPPLY: return "Power supply";
    case TWEAK_PAGE_SIGNAL_IO: return "Input & Output shaping";
    case TWEAK_PAGE_TRANSFORMER: return "Audio transformer";
    case TWEAK_PAGE_SPEAKERS: return "Speakers";
    case TWEAK_PAGE_MICROPHONE: return "Microphone";
    default: return page.label != nullptr ? wxString::FromUTF8(page.label) : wxString();
  }
}

long qelTweakEditorFactory::pageStyle(int32_t kind) {
  switch (kind) {
    case TWEAK_PAGE_TUBE:
    case TWEAK_PAGE_IR:
    case TWEAK_PAGE_FREQUENCY_RESPONSE:
    case TWEAK_PAGE_THD:
    case TWEAK_PAGE_OSCILLOSCOPE:
    case TWEAK_PAGE_TRANSIENT:
      return qelTweakEditorFrame::kFixedStyle;
    default:
      return qelTweakEditorFrame::kResizableStyle;
  }
}

bool qelTweakEditorFactory::bindByInterface(wxDialog& editor, const tweakPageEntry& page, II_miscCoreAccess* module) {
  switch (page.kind) {
    case TWEAK_PAGE_FILTER_F:
    case TWEAK_PAGE_FILTER_D: {
      auto* filter = dynamic_cast<II_miscFilterEditor*>(&editor);
      if (filter == nullptr) return false;
      auto* settings = static_cast<qelFilterSettings*>(page.object);
      if (page.kind == TWEAK_PAGE_FILTER_F)
        filter->set(settings, static_cast<qelcGenfilter<float, 0>*>(page.iface), page.count, page.value);
      else
        filter->set(settings, static_cast<qelcGenfilter<double, 1>*>(page.iface), page.count, page.value);
      return true;
    }
    case TWEAK_PAGE_TUBE: {
      auto* tube = dynamic_cast<II_miscTubeEditor*>(&editor);
      if (tube == nullptr) return false;
      // A tube page carries one stage (none: nothing for Apply to set up).
      II_qelcTube* const stage = static_cast<II_qelcTube*>(page.iface);
      tube->set(static_cast<qelTubeStageParams*>(page.object), module, &stage, stage != nullptr ? 1 : 0, page.value);
      return true;
    }
    case TWEAK_PAGE_TONESTACK: {
      auto* stack = dynamic_cast<II_miscTonestackEditor*>(&editor);
      if (stack == nullptr) return false;
      stack->set(static_cast<qelTonestackSettings*>(page.object));
      return true;
    }
    default:
      return false;
  }
}

bool qelTweakEditorFactory::openPage(wxWindow* parent, II_miscCoreAccess* module, const tweakPageEntry& page,
                                     const std::function<void()>& afterRun) {
  if (page.kind == TWEAK_PAGE_BITMAP) return false;
  auto it = m_slots.find(page.kind);
  if (it == m_slots.end() || !it->second.make) {
    QEL_LOG(QEL_LOG_STATUS, "No dialog for Tweak page kind %d in this build", page.kind);
    return false;
  }
  std::unique_ptr<wxDialog> editor = it->second.make(parent, pageCaption(page), pageStyle(page.kind));
  if (!editor) return false;
  if (auto* frame = dynamic_cast<qelTweakEditorFrame*>(editor.get())) frame->setModule(module);
  if (it->second.bind) {
    it->second.bind(*editor, page, module);
  } else if (!bindByInterface(*editor, page, module)) {
    QEL_LOG(QEL_LOG_ERROR, "The dialog of Tweak page kind %d cannot be bound", page.kind);
    return false;
  }
  m_runner.runModal(*editor);
  // The editor changed the module's record in place: it is written while the Tweak window
  // stays open.
  qelChainChanges::mark();
  if (afterRun) afterRun();
  editor.reset();
  if (module != nullptr && qelTweakKindReprepares(page.kind)) qelReprepareModule(*module);
  return true;
}

bool qelTweakEditorFactory::openBound(wxWindow* parent, II_miscCoreAccess& module, qelTweakBinder binder,
                                      int32_t index, const wxString& caption) {
  const int32_t kind = binder == qelTweakBinder::filter      ? TWEAK_PAGE_FILTER_F
                       : binder == qelTweakBinder::tonestack ? TWEAK_PAGE_TONESTACK
                                                             : TWEAK_PAGE_TUBE;
  auto it = m_slots.find(kind);
  if (it == m_slots.end() || !it->second.make) {
    QEL_LOG(QEL_LOG_STATUS, "No editor for Tweak page kind %d in this build", kind);
    return false;
  }
  std::unique_ptr<wxDialog> editor = it->second.make(parent, caption, pageStyle(kind));
  if (!editor) return false;
  if (auto* frame = dynamic_cast<qelTweakEditorFrame*>(editor.get())) frame->setModule(&module);
  bool bound = false;
  if (auto* filter = dynamic_cast<II_miscFilterEditor*>(editor.get()); filter && binder == qelTweakBinder::filter) {
    module.setupFilterTweak(filter, index);
    bound = true;
  } else if (auto* stack = dynamic_cast<II_miscTonestackEditor*>(editor.get());
             stack && binder == qelTweakBinder::tonestack) {
    module.setupTonestackTweak(stack, index);
    bound = true;
  } else if (auto* tube = dynamic_cast<II_miscTubeEditor*>(editor.get()); tube && binder == qelTweakBinder::tube) {
    module.setupTubeTweak(tube, index);
    bound = true;
  }
  if (!bound) {
    QEL_LOG(QEL_LOG_ERROR, "The editor of Tweak page kind %d has no binder", kind);
    return false;
  }
  m_runner.runModal(*editor);
  qelChainChanges::mark();
  editor.reset();
  // The panel re-prepares its module, once it knows the loop left both alive.
  return true;
}
