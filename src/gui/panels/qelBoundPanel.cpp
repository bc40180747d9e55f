/*
 * Runs a panel from its table of rows, each tying a control id to a parameter code and to the way
 * values are converted. User events travel through runGesture to a handler for the row's kind,
 * which sends the value to the module; custom and drop-down rows go to onCustomEvent instead. A
 * refresh goes the other way, reading parameters and setting controls, and records the boolean
 * readings so that the enabling step can use them. Members stay null until the skin is loaded, and
 * afterwards for rows the skin lacks, so they are checked before use.
 */
#include "gui/panels/qelBoundPanel.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"

#include <wx/xrc/xmlres.h>

#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace {

// Every scroll type a value control could raise; the skinned ones send the thumb track.
const wxEventTypeTag<wxScrollEvent> kScrollTypes[] = {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
                                    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
                                    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};

// Custom appears in both kind tests because such a row may be a dial or a button; DropDown is in
// neither and gets its own combo box event.
bool takesScroll(qelBindKind kind) {
  return kind == qelBindKind::Knob || kind == qelBindKind::Selector || kind == qelBindKind::PositionSwitch ||
         kind == qelBindKind::Custom;
}

bool takesClick(qelBindKind kind) {
  return kind == qelBindKind::Switch || kind == qelBindKind::Choice || kind == qelBindKind::Custom;
}

// A skin that lacks ids is reported once per panel type, not at every rebuild.
bool firstReportOf(const char* typeName) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> hold(lock);
  return reported.insert(typeName).second;
}

}  // namespace

// Events are bound by id before the controls exist; they reach the panel by travelling up from its
// children once the skin is loaded.
qelBoundPanel::qelBoundPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                             const wxPoint& position, const qelPanelLayout& layout)
    : qelModulePanel(parent, module, engine, position), m_layout(layout), m_members(layout.rows.size(), nullptr) {
  bindRowEvents();
}

void qelBoundPanel::bindRowEvents() {
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    const int id = XRCID(row.xrcId);
    const int index = static_cast<int>(i);
    if (takesScroll(row.kind)) {
      for (const auto& type : kScrollTypes) {
        Bind(type, [this, index](wxScrollEvent& event) {
          if (m_layout.rows[index].kind == qelBindKind::Custom) {
            onCustomEvent(index, event);
          } else {
            runGesture(index);
          }
        }, id);
      }
    }
    if (takesClick(row.kind)) {
      Bind(wxEVT_BUTTON, [this, index](wxCommandEvent& event) {
        if (m_layout.rows[index].kind == qelBindKind::Custom) {
          onCustomEvent(index, event);
        } else {
          runGesture(index);
        }
      }, id);
    }
    if (row.kind == qelBindKind::DropDown) {
      Bind(wxEVT_COMBOBOX, [this, index](wxCommandEvent& event) { onCustomEvent(index, event); }, id);
    }
  }
}

wxString qelBoundPanel::getBackgroundImageName() { return wxString::FromUTF8(m_layout.background); }

// The lookup comes after loading because it searches the loaded children. It also runs after a
// failed load, where it leaves the members null.
bool qelBoundPanel::OnCreatePanelAndControls() {
  const bool loaded = loadLayout(wxString::FromUTF8(m_layout.xrcPanel));
  lookUpMembers();
  if (GetHandle() != nullptr) Layout();
  return loaded;
}

void qelBoundPanel::lookUpMembers() {
  std::string missing;
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    m_members[i] = nullptr;
    if (!row.bound) continue;
    // A panel whose layout did not load has no children: every member stays null.
    wxWindow* found = GetHandle() != nullptr ? FindWindow(XRCID(row.xrcId)) : nullptr;
    // A window with the right id but of another class gives null here and counts as missing.
    m_members[i] = dynamic_cast<qelControl*>(found);
    if (m_members[i] == nullptr) missing += std::string(missing.empty() ? "" : ", ") + row.xrcId;
  }
  // The emptiness test comes first so that a complete skin does not use up the type's single
  // report.
  if (!missing.empty() && firstReportOf(m_layout.typeName)) {
    QEL_LOG(QEL_LOG_WARNING, "Skin panel %s lacks %s", m_layout.xrcPanel, missing.c_str());
  }
}

void qelBoundPanel::dropControl(const char* xrcId) {
  const int row = rowOf(xrcId);
  if (row < 0 || m_members[row] == nullptr) return;
  m_members[row]->Destroy();
  // Cleared so that later refreshes and gestures do not use the destroyed control; the row itself
  // stays in the table.
  m_members[row] = nullptr;
}

int qelBoundPanel::rowOf(const char* xrcId) const {
  if (xrcId == nullptr) return -1;
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    if (std::string_view(m_layout.rows[i].xrcId) == xrcId) return static_cast<int>(i);
  }
  return -1;
}

// Accepts the -1 that rowOf returns for an unknown id and answers null, so the two can be chained
// without a check.
qelControl* qelBoundPanel::member(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= m_members.size()) return nullptr;
  return m_members[row];
}

// Position 2 is set as 2.5 on an integer-locked control and as 2.00001 on others, so the value
// sits above the whole number, not exactly on it.
float qelBoundPanel::choiceOffset(const qelControl& control) { return control.m_bIntegerLocked ? 0.5f : 0.00001f; }

// Handler families.

void qelBoundPanel::runGesture(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_layout.rows.size()) return;
  const qelPanelBinding& row = m_layout.rows[index];
  std::optional<qelScopeLogger> scope;
  if (row.scope != nullptr) scope.emplace(__FILE__, __LINE__, row.scope);
  qelControl* control = m_members[index];
  switch (row.kind) {
    case qelBindKind::Knob:
      knobGesture(row, control);
      break;
    case qelBindKind::Switch:
      switchGesture(row, control);
      break;
    case qelBindKind::Choice:
      choiceGesture(row, control);
      break;
    case qelBindKind::Selector:
      selectorGesture(row, control);
      break;
    case qelBindKind::PositionSwitch:
      positionGesture(row, control);
      break;
    default:
      break;
  }
}

void qelBoundPanel::knobGesture(const qelPanelBinding& row, qelControl* control) {
  if (control == nullptr) return;
  // Rule K: the control's value, mirrored when inverted, whole while locked or Ctrl is held.
  float v = control->getValue();
  // toParameter and the toControl used in the refresh have to be inverses, or the knob would jump
  // to another place at the next refresh.
  if (row.toParameter != nullptr) v = row.toParameter(v);
  setParameterFloat(row.code, v, row.notify);
  if (row.reflectAfter) OnReflectPresetOnGUI();
}

void qelBoundPanel::switchGesture(const qelPanelBinding& row, qelControl* control) {
  // With sense True the click itself means true, so such a row works without a control; the other
  // senses need the button's state.
  bool value = true;
  if (row.sense != qelSwitchSense::True) {
    auto* button = dynamic_cast<qelPushButton*>(control);
    if (button == nullptr) return;
    // The click has toggled the button before its event arrives: this is the new state.
    value = row.sense == qelSwitchSense::Inverted ? !button->m_bPressed : button->m_bPressed;
  }
  // For IDS_LEAD_CHANNEL, an inverted row, a pressed button sends false to kTypeA.
  setParameterBool(row.code, value, row.notify);
  if (row.reflectAfter) OnReflectPresetOnGUI();
}

void qelBoundPanel::choiceGesture(const qelPanelBinding& row, qelControl* control) {
  auto* button = dynamic_cast<qelPushButton*>(control);
  if (button == nullptr) return;
  // The chosen button stays down even when clicked again; it releases its group.
  button->setPressed(true, false);
  // A boolean pair shares one code: choice value 0 sends false and any other value true.
  if (row.boolChoice) {
    setParameterBool(row.code, row.choiceValue != 0, row.notify);
  } else {
    setParameterInt(row.code, row.choiceValue, row.notify);
  }
  if (row.reflectAfter) OnReflectPresetOnGUI();
}

void qelBoundPanel::selectorGesture(const qelPanelBinding& row, qelControl* control) {
  if (control == nullptr) return;
  // Rule P: always a whole position. Positions without a channel set nothing, but the
  // refresh still puts the selector back on the module's choice.
  const int p = control->getIntValue();
  // With the clean, crunch, ultra list, position 1 sends true to kThreeChannelCrunch; the other
  // codes are not cleared here.
  if (p >= 0 && p < row.choiceCount && row.choices != nullptr) setParameterBool(row.choices[p], true, row.notify);
  OnReflectPresetOnGUI();
}

void qelBoundPanel::positionGesture(const qelPanelBinding& row, qelControl* control) {
  if (control == nullptr) return;
  // Position 0 stands for true. If the getter writes nothing, the module counts as being at
  // position 0, so a move to position 1 is still sent.
  bool current = true;
  getParameterBool(row.code, &current);
  const bool wanted = control->getIntValue() == 0;
  // Moved onto the position the module already has: nothing to send, nothing to show.
  if (wanted == current) return;
  setParameterBool(row.code, wanted, row.notify);
  if (row.reflectAfter) OnReflectPresetOnGUI();
}

// The refresh.

bool qelBoundPanel::readBool(int32_t code, bool start) {
  bool value = start;
  getParameterBool(code, &value);
  for (auto& read : m_reads) {
    if (read.first == code) {
      read.second = value;
      return value;
    }
  }
  m_reads.emplace_back(code, value);
  return value;
}

bool qelBoundPanel::readInRefresh(int32_t code) const {
  for (const auto& read : m_reads) {
    if (read.first == code) return read.second;
  }
  // An unread code counts as false: a rule that waits for true keeps its control disabled, one
  // that waits for false is met.
  return false;
}

void qelBoundPanel::OnReflectPresetOnGUI() {
  beginRefresh();
  reflectSwitches();
  reflectPositions();
  reflectIndicators();
  reflectKnobs();
  // Enabling comes last, since its conditions are answered from the values that the switch and
  // position steps have recorded.
  if (m_layout.enablingStep) applyEnabling();
}

void qelBoundPanel::reflectSwitches() {
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    if (!row.reflected) continue;
    auto* button = dynamic_cast<qelPushButton*>(m_members[i]);
    if (row.kind == qelBindKind::Switch) {
      reflectSwitchRow(static_cast<int>(i));
    } else if (row.kind == qelBindKind::Choice) {
      const bool shown = button != nullptr && button->m_bPressed;
      if (row.boolChoice) {
        const bool mine = row.choiceValue != 0;
        // The start is chosen so that a read that writes nothing keeps the button as it is: a
        // released button for false starts from true, which does not match and leaves it released.
        const bool value = readBool(row.code, shown ? mine : !mine);
        if (button != nullptr) button->setPressed(value == mine, false);
      } else {
        // INT32_MIN stands for no match, so a released button stays released when nothing is read;
        // a pressed one starts from its own value and stays down.
        int32_t value = shown ? row.choiceValue : INT32_MIN;
        getParameterInt(row.code, &value);
        if (button != nullptr) button->setPressed(value == row.choiceValue, false);
      }
    }
  }
}

void qelBoundPanel::reflectSwitchRow(int index) {
  const qelPanelBinding& row = m_layout.rows[index];
  auto* button = dynamic_cast<qelPushButton*>(m_members[index]);
  const bool inverted = row.sense == qelSwitchSense::Inverted;
  // A getter that writes nothing leaves what the button shows (or the row's stated start).
  bool start = false;
  if (row.hasStart) {
    start = row.startValue;
  } else if (button != nullptr) {
    start = inverted ? !button->m_bPressed : button->m_bPressed;
  }
  // Read even when the skin lacks the button, because an enabling rule may depend on this code.
  const bool value = readBool(row.code, start);
  if (button != nullptr) button->setPressed(inverted ? !value : value, false);
}

void qelBoundPanel::reflectPositions() {
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    if (!row.reflected) continue;
    qelControl* control = m_members[i];
    if (row.kind == qelBindKind::Selector && row.choices != nullptr) {
      // Read in position order; when several are on, the last one written wins.
      for (int32_t p = 0; p < row.choiceCount; ++p) {
        // Read before the null test, so the value is recorded even without a control. When no code
        // is on, the selector keeps its position.
        if (readBool(row.choices[p], false) && control != nullptr) {
          control->setValue(static_cast<float>(p) + choiceOffset(*control));
        }
      }
    } else if (row.kind == qelBindKind::PositionSwitch) {
      const bool start = control != nullptr && control->getIntValue() == 0;
      const bool on = readBool(row.code, start);
      if (control != nullptr) control->setValue((on ? 0.0f : 1.0f) + choiceOffset(*control));
    }
  }
}

void qelBoundPanel::reflectKnobs() {
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    if (row.kind == qelBindKind::Knob && row.reflected) reflectKnobRow(static_cast<int>(i));
  }
}

void qelBoundPanel::reflectKnobRow(int index) {
  const qelPanelBinding& row = m_layout.rows[index];
  qelControl* control = m_members[index];
  if (control == nullptr) return;
  // Each read starts afresh: a getter that writes nothing leaves the knob where it is
  // instead of handing on the previous knob's value.
  float value = std::nanf("");
  getParameterFloat(row.code, &value);
  if (std::isnan(value)) return;
  if (row.toControl != nullptr) value = row.toControl(value);
  control->setValue(value);
}

void qelBoundPanel::applyEnabling() {
  // Without a module the panel counts as inactive, which disables the controls that have a rule of
  // their own.
  const bool active = m_pModule != nullptr && m_pModule->isActive();
  for (size_t i = 0; i < m_layout.rows.size(); ++i) {
    const qelPanelBinding& row = m_layout.rows[i];
    qelControl* control = m_members[i];
    if (row.enable == qelEnableRule::Base || control == nullptr) continue;
    bool wanted = active;
    // IDS_BRIGHT waits for kTypeA to be true: with the module active and kTypeA off it is
    // disabled. The code must have been read earlier in this refresh.
    if (row.enable == qelEnableRule::ActiveIf) wanted = wanted && readInRefresh(row.enableCode) == row.enableValue;
    // The control's own flag, not the parents': a disabled column must not hide the rule.
    if (control->IsThisEnabled() != wanted) control->Enable(wanted);
  }
}
