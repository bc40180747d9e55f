#pragma once

// One row of a module panel's binding table: which skin control (by XRC id) stands for
// which module parameter, how a gesture on it becomes a parameter value, whether the
// host hears of it, whether the panel refreshes itself afterwards, and when the
// panel's refresh enables it. qelBoundPanel runs the handlers, the refresh and the
// enabling from these rows alone.
//
// Rows are written with the builders below, for example
//   qelPanelBinding::knob("IDS_MID", pc::kAmpMid)
//   qelPanelBinding::toggle("IDS_BRIGHT", pc::kTypeB).quiet().reflecting().enabledWhen(pc::kTypeA, true)

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

enum class qelBindKind : uint8_t {
  Knob,            // value control: rule K (then toParameter) to a float parameter
  Switch,          // sticky push button to a bool parameter (sense: state, inverted, true)
  Choice,          // push button standing for value choiceValue of an int (or bool) parameter
  Selector,        // value control read by rule P: position p sets bool choices[p] to true
  PositionSwitch,  // value control read by rule P: position 0 is true, any other false
  Lamp,            // picture the panel chooses in reflectIndicators
  Label,           // text the panel writes in reflectIndicators
  DropDown,        // drop-down; its pick goes to onCustomEvent
  Custom,          // scroll and click events go to onCustomEvent; the refresh leaves it alone
};

enum class qelSwitchSense : uint8_t {
  State,     // the parameter takes the pressed state
  Inverted,  // the parameter takes the opposite of the pressed state
  True,      // the handler always sends true (the pressed state is not read)
};

enum class qelEnableRule : uint8_t {
  Base,      // the refresh leaves it: it follows the module through the blanket enabling
  Active,    // enabled while the module is active
  ActiveIf,  // enabled while active and bool enableCode read enableValue in the same refresh
};

struct qelPanelBinding {
  const char* xrcId = "";
  qelBindKind kind = qelBindKind::Knob;
  int32_t code = -1;  // parameter code; -1: none
  qelSwitchSense sense = qelSwitchSense::State;
  bool notify = true;         // the setter's host-automation flag
  bool reflectAfter = false;  // the handler ends with the panel's refresh
  qelEnableRule enable = qelEnableRule::Base;
  int32_t enableCode = -1;
  bool enableValue = true;
  bool reflected = true;        // the refresh shows the parameter on the control
  bool bound = true;            // looked up and kept; false: only its events are received
  bool hasStart = false;        // a stated start for the refresh's read (else the control's own)
  bool startValue = false;
  float (*toParameter)(float) = nullptr;  // after rule K
  float (*toControl)(float) = nullptr;    // before setValue in the refresh
  const int32_t* choices = nullptr;       // Selector: the bool code of each position
  int32_t choiceCount = 0;
  int32_t choiceValue = 0;  // Choice: the value the button stands for
  bool boolChoice = false;  // Choice: a group of two on a bool parameter
  const char* scope = nullptr;  // the handler runs inside a scope log of this name

  // Kinds.
  static constexpr qelPanelBinding knob(const char* id, int32_t code) {
    qelPanelBinding b;
    b.xrcId = id;
    b.kind = qelBindKind::Knob;
    b.code = code;
    return b;
  }
  static constexpr qelPanelBinding toggle(const char* id, int32_t code,
                                          qelSwitchSense sense = qelSwitchSense::State) {
    qelPanelBinding b = knob(id, code);
    b.kind = qelBindKind::Switch;
    b.sense = sense;
    return b;
  }
  // A button that is not kept: it always sends true for its code.
  static constexpr qelPanelBinding select(const char* id, int32_t code) {
    qelPanelBinding b = toggle(id, code, qelSwitchSense::True);
    b.bound = false;
    b.reflected = false;
    return b;
  }
  static constexpr qelPanelBinding choice(const char* id, int32_t code, int32_t value, bool onBool = false) {
    qelPanelBinding b = knob(id, code);
    b.kind = qelBindKind::Choice;
    b.choiceValue = value;
    b.boolChoice = onBool;
    return b;
  }
  static constexpr qelPanelBinding selector(const char* id, const int32_t* codes, int32_t count) {
    qelPanelBinding b = knob(id, -1);
    b.kind = qelBindKind::Selector;
    b.choices = codes;
    b.choiceCount = count;
    b.reflectAfter = true;
    return b;
  }
  static constexpr qelPanelBinding positionSwitch(const char* id, int32_t code) {
    qelPanelBinding b = knob(id, code);
    b.kind = qelBindKind::PositionSwitch;
    b.reflectAfter = true;  // only when it sent
    return b;
  }
  static constexpr qelPanelBinding lamp(const char* id) {
    qelPanelBinding b = knob(id, -1);
    b.kind = qelBindKind::Lamp;
    return b;
  }
  static constexpr qelPanelBinding label(const char* id) {
    qelPanelBinding b = knob(id, -1);
    b.kind = qelBindKind::Label;
    return b;
  }
  static constexpr qelPanelBinding dropDown(const char* id, int32_t code = -1) {
    qelPanelBinding b = knob(id, code);
    b.kind = qelBindKind::DropDown;
    b.reflected = false;
    return b;
  }
  static constexpr qelPanelBinding custom(const char* id, int32_t code = -1) {
    qelPanelBinding b = knob(id, code);
    b.kind = qelBindKind::Custom;
    b.reflected = false;
    return b;
  }

  // Modifiers.
  constexpr qelPanelBinding quiet() const {
    qelPanelBinding b = *this;
    b.notify = false;
    return b;
  }
  constexpr qelPanelBinding reflecting() const {
    qelPanelBinding b = *this;
    b.reflectAfter = true;
    return b;
  }
  constexpr qelPanelBinding active() const {
    qelPanelBinding b = *this;
    b.enable = qelEnableRule::Active;
    return b;
  }
  constexpr qelPanelBinding enabledWhen(int32_t boolCode, bool value) const {
    qelPanelBinding b = *this;
    b.enable = qelEnableRule::ActiveIf;
    b.enableCode = boolCode;
    b.enableValue = value;
    return b;
  }
  constexpr qelPanelBinding notReflected() const {
    qelPanelBinding b = *this;
    b.reflected = false;
    return b;
  }
  constexpr qelPanelBinding startingAt(bool value) const {
    qelPanelBinding b = *this;
    b.hasStart = true;
    b.startValue = value;
    return b;
  }
  constexpr qelPanelBinding converted(float (*toParam)(float), float (*toCtrl)(float)) const {
    qelPanelBinding b = *this;
    b.toParameter = toParam;
    b.toControl = toCtrl;
    return b;
  }
  constexpr qelPanelBinding scoped(const char* name) const {
    qelPanelBinding b = *this;
    b.scope = name;
    return b;
  }
};

// A table without some of its rows (a preamp's panel is its amp's without the power
// stage's controls). M must be the number of rows that remain.
template <std::size_t M, std::size_t N>
constexpr std::array<qelPanelBinding, M> qelRowsWithout(const qelPanelBinding (&rows)[N],
                                                        std::initializer_list<std::string_view> ids) {
  std::array<qelPanelBinding, M> kept{};
  std::size_t count = 0;
  for (const qelPanelBinding& row : rows) {
    bool dropped = false;
    for (const std::string_view id : ids) dropped = dropped || id == row.xrcId;
    if (dropped) continue;
    if (count < M) kept[count] = row;
    ++count;
  }
  // Not a constant expression when the count is wrong, so a bad M fails to compile.
  if (count != M) throw "row count";
  return kept;
}

template <std::size_t M, std::size_t N>
constexpr std::array<qelPanelBinding, M> qelRowsWithout(const std::array<qelPanelBinding, N>& rows,
                                                        std::initializer_list<std::string_view> ids) {
  qelPanelBinding plain[N];
  for (std::size_t i = 0; i < N; ++i) plain[i] = rows[i];
  return qelRowsWithout<M>(plain, ids);
}

// One table from pieces that several panels share, in the given order.
template <std::size_t... N>
constexpr std::array<qelPanelBinding, (N + ...)> qelRowsJoin(const std::array<qelPanelBinding, N>&... parts) {
  std::array<qelPanelBinding, (N + ...)> all{};
  std::size_t count = 0;
  const auto append = [&](const auto& part) {
    for (const qelPanelBinding& row : part) all[count++] = row;
  };
  (append(parts), ...);
  return all;
}
