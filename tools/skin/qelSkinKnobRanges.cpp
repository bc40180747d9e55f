#include "skin/qelSkinKnobRanges.h"

#include "framework/qelModuleRegistry.h"
#include "gui/panels/qelAmpPanels.h"
#include "gui/panels/qelEffectPanels.h"
#include "gui/panels/qelPanelLayouts.h"
#include "modules/qelModuleRegistrations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// The modules hand their tables over when an engine lists them, and the panels list
// their layouts where they are defined; registering the panels links every one in.
void loadTables() {
  static const bool loaded = [] {
    qelRegisterAmpPanels();
    qelRegisterEffectPanels();
    qelInstallModuleRegistrations();
    std::vector<MODULE_CORE_INFO> cores;
    qelModuleRegistry::loadModuleCoreList(cores);
    return true;
  }();
  (void)loaded;
}

bool parseNumber(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

bool hasParam(const qelSkinItem& item, const std::string& key) {
  for (const auto& kv : item.params)
    if (kv.first == key) return true;
  return false;
}

// "%" in a unit must stay a plain character in the tip's format.
std::string formatSafe(const char* unit) {
  std::string out;
  for (const char* c = unit; *c != '\0'; ++c) out += *c == '%' ? "%%" : std::string(1, *c);
  return out;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::string range(float lo, float hi) { return qelSkinKnobRanges::number(lo) + ".." + qelSkinKnobRanges::number(hi); }

// The knob row a control stands for and its parameter's description, whether or not the
// row converts the knob's value; null for a control that is no knob of a listed layout.
const qelPanelBinding* knobRow(const std::string& panelId, const std::string& control, qelParamDescription& d) {
  loadTables();
  const qelPanelLayout* layout = qelListedPanelLayout(panelId);
  if (layout == nullptr) return nullptr;
  for (const qelPanelBinding& b : layout->rows) {
    if (control != b.xrcId) continue;
    if (b.kind != qelBindKind::Knob || b.code < 0) return nullptr;
    const qelParamRow* row = qelFindParam(qelParamTableOf(layout->typeName), b.code);
    d = row != nullptr ? qelDescribeParam(*row) : qelDescribeStockCode(b.code);
    return &b;
  }
  return nullptr;
}

// A double click sends a bound knob back to where a fresh module starts: the written
// fValue is its parameter's described default. A panel that keeps a value of its own
// says why (ownValue="..."). A parameter without a described default gets no fValue
// unless the panel gives one with its reason: the knob then stays where it is on a
// double click rather than jump to a guess.
template <typename Fault>
void fillValue(qelSkinItem& item, const qelParamDescription& d, const Fault& fault) {
  float from = 0, to = 0;
  parseNumber(item.param("fMin"), from);
  parseNumber(item.param("fMax"), to);
  const std::string knobRange = range(from, to);
  const float lo = std::min(from, to), hi = std::max(from, to);  // a range may be given upside down
  const bool described = !std::isnan(d.fDefault);
  const std::string deflt = described ? qelSkinKnobRanges::number(d.fDefault) : std::string();
  if (hasParam(item, "fValue")) {
    const std::string stated = item.param("fValue");
    float value = 0;
    if (!parseNumber(stated, value)) {
      fault("fValue must be a number");
    } else if (value < lo || value > hi) {
      fault("fValue " + stated + " lies outside the knob's " + knobRange);
    } else if (described && value == d.fDefault) {
      if (!item.ownValue.empty()) fault("ownValue=, but fValue is its parameter's default");
    } else if (item.ownValue.empty()) {
      const std::string what = described ? " is not its parameter's default " + deflt
                                         : ", but its parameter describes no default";
      fault("fValue " + stated + what + ": leave it out, or say why with ownValue=\"...\"");
    }
    return;
  }
  if (!item.ownValue.empty()) fault("ownValue= without fValue");
  if (!described) return;
  if (d.fDefault < lo || d.fDefault > hi) {
    fault("its parameter's default " + deflt + " lies outside the knob's " + knobRange +
          ": state fValue and say why with ownValue=\"...\"");
    return;
  }
  // Where the XRC keys always had it: after the range.
  auto at = item.params.begin();
  while (at != item.params.end() && at->first != "fMax") ++at;
  if (at != item.params.end()) ++at;
  item.params.insert(at, {"fValue", deflt});
}

// Fills one control; its faults are appended.
void fillItem(const qelSkinPanel& panel, qelSkinItem& item, std::string& faults) {
  const auto fault = [&](const std::string& why) {
    faults += (faults.empty() ? "" : "\n") + panel.id + " " + item.name + " (line " + std::to_string(item.line) +
              "): " + why;
  };
  qelSkinKnobRanges::Knob knob;
  const bool bound = qelSkinKnobRanges::find(panel.id, item.name, knob) && knob.description.described;
  const qelParamDescription& d = knob.description;
  const bool statesRange = hasParam(item, "fMin") || hasParam(item, "fMax");
  const size_t before = faults.size();
  if (!bound) {
    // A dial that converts its value before it sends it states its own range, and
    // double-clicks to where its scale shows the parameter's default.
    qelParamDescription parameter;
    const qelPanelBinding* row = knobRow(panel.id, item.name, parameter);
    const bool dial = row != nullptr && row->toControl != nullptr;
    if (!item.narrowed.empty()) fault("narrowed= needs a knob bound to a described parameter");
    if (!item.ownValue.empty() && !dial) fault("ownValue= needs a knob bound to a parameter");
    if (hasParam(item, "tip")) fault("tip= needs a knob bound to a described parameter");
    const bool valueControl =
        item.kind == "knob" || item.kind == "filmstrip" || item.kind == "filmstrip2" || item.kind == "slider";
    if (valueControl && !statesRange) fault("no range, and no described parameter to take it from");
    if (dial && statesRange && faults.size() == before) {
      qelParamDescription onScale;
      if (!std::isnan(parameter.fDefault)) onScale.fDefault = row->toControl(parameter.fDefault);
      fillValue(item, onScale, fault);
    }
    return;
  }
  if (statesRange) {
    float lo = 0, hi = 0;
    if (!parseNumber(item.param("fMin"), lo) || !parseNumber(item.param("fMax"), hi)) {
      fault("fMin and fMax must both be numbers");
    } else if (lo < d.fMin || hi > d.fMax) {
      fault("range " + range(lo, hi) + " lies outside its parameter's " + range(d.fMin, d.fMax));
    } else if (lo == d.fMin && hi == d.fMax) {
      if (!item.narrowed.empty()) fault("narrowed=, but the range is its parameter's");
    } else if (item.narrowed.empty()) {
      fault("range " + range(lo, hi) + " is not its parameter's " + range(d.fMin, d.fMax) +
            ": leave it out, or say why with narrowed=\"...\"");
    }
  } else {
    if (!item.narrowed.empty()) fault("narrowed= without a range");
    auto at = item.params.begin();
    while (at != item.params.end() && at->first != "Type") ++at;
    if (at != item.params.end()) ++at;
    at = item.params.insert(at, {"fMin", qelSkinKnobRanges::number(d.fMin)});
    item.params.insert(at + 1, {"fMax", qelSkinKnobRanges::number(d.fMax)});
  }
  if (faults.size() == before) fillValue(item, d, fault);
  for (auto& [key, value] : item.params)
    if (key == "tip") {
      if (value.find("{}") == std::string::npos) fault("tip= without {} for the value");
      key = "qelToolTip";
      value = replaced(replaced(value, "{}", d.szFormat), "{unit}", formatSafe(d.szUnit));
    }
}

}  // namespace

std::string qelSkinKnobRanges::number(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

bool qelSkinKnobRanges::find(const std::string& panelId, const std::string& control, Knob& knob) {
  qelParamDescription d;
  const qelPanelBinding* b = knobRow(panelId, control, d);
  if (b == nullptr || b->toParameter != nullptr) return false;
  knob.binding = b;
  knob.description = d;
  return true;
}

bool qelSkinKnobRanges::everyLayoutDescribed(const qelSkinDescription& description, std::string& error) {
  loadTables();
  std::string faults;
  for (const qelPanelLayout* layout : qelListedPanelLayouts()) {
    if (description.findPanel(layout->xrcPanel) != nullptr) continue;
    const size_t count = layout->rows.size();
    const std::string first = count == 0 ? std::string() : layout->rows.front().xrcId;
    const std::string named = first.empty() ? std::string() : " (" + first + (count == 1 ? ")" : " first)");
    const char* what = count == 0 ? "the panel" : count == 1 ? "it" : "them";
    faults += (faults.empty() ? "" : "\n") + std::string("no panel block ") + layout->xrcPanel + " (module type " +
              layout->typeName + "): its layout binds " + std::to_string(count) +
              (count == 1 ? " control" : " controls") + named + "; describe " + what + " under a line \"panel " +
              layout->xrcPanel + " <width>x<height> background=" + layout->background + "\" in a .panel file";
  }
  if (!faults.empty()) error = faults;
  return faults.empty();
}

bool qelSkinKnobRanges::fill(qelSkinDescription& description, std::string& error) {
  std::string faults;
  for (qelSkinPanel& panel : description.panels())
    for (qelSkinItem& item : panel.items)
      if (!item.name.empty()) fillItem(panel, item, faults);
  if (!faults.empty()) error = faults;
  return faults.empty();
}
