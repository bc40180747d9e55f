/*
 * Turns the cost texts of the performance file into records and adds them up to a load estimate.
 * load wraps the open file in a lookup and passes it to loadFrom, which sends each pair of texts
 * through derive and parseCost and appends the record; estimateLoadPercent later finds the records
 * by type name. A negative cost marks a type as not measured all the way through, and it makes the
 * estimate fail rather than come out too low.
 */
#include "framework/qelModuleCostTable.h"

#include "framework/qelLog.h"
#include "framework/qelTextFile.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr double kReferenceRate = 44100.0;  // the rate the table's percentages are quoted at

}  // namespace

bool qelModuleCostTable::load(const std::string& path, const std::vector<MODULE_CORE_INFO>& cores) {
  qelTextFile file;
  if (path.empty() || !file.Open(wxString::FromUTF8(path))) return false;
  loadFrom([&file](const std::string& key, const std::string& def) { return file.findValue(key, def); }, cores);
  return true;
}

void qelModuleCostTable::loadFrom(const Lookup& findValue, const std::vector<MODULE_CORE_INFO>& cores) {
  for (const MODULE_CORE_INFO& core : cores) {
    // A missing key reads as -1, not 0, so derive leaves it as not measured instead of filling it
    // from the other half.
    const std::string mono = findValue(core.sname + " mono", "-1.0");
    const std::string stereo = findValue(core.sname + " stereo", "-1.0");
    m_costs.push_back(derive(core.sname, mono, stereo));
    // Never null, because a record of this name was appended just above. For a name listed twice
    // it is the earlier record that gets logged.
    const qelModuleCost* first = find(core.sname);
    QEL_LOG(QEL_LOG_TEXTDUMP, "Module %s consumes %.02f %% CPU at 44100 samplerate, stereo.", core.sname.c_str(),
            first->stereo * kReferenceRate / kMicrosecondsPerSecond * 100.0);
  }
}

qelModuleCost qelModuleCostTable::derive(const std::string& typeName, const std::string& monoText,
                                         const std::string& stereoText) {
  qelModuleCost cost;
  cost.typeName = typeName;
  cost.mono = parseCost(monoText);
  cost.stereo = parseCost(stereoText);
  // Only an exact 0 is filled in, and only from a positive half: mono 1.5 with stereo 0 gives
  // stereo 3.0, and stereo 5.0 with mono 0 gives mono 2.5. Two zeros stay zero.
  if (cost.stereo == 0.0 && cost.mono > 0.0) cost.stereo = 2.0 * cost.mono;
  if (cost.mono == 0.0 && cost.stereo > 0.0) cost.mono = cost.stereo * 0.5;
  return cost;
}

std::string qelModuleCostTable::formatCost(double microseconds) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, microseconds, std::chars_format::fixed, 4);
  // A number too long for the buffer is written as a negative cost, which reads back as not
  // measured.
  if (result.ec != std::errc()) return "-1.0000";
  return std::string(buf, result.ptr);
}

double qelModuleCostTable::parseCost(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (start < text.size() && text[start] == '+') ++start;
  // Read in single precision, as the table always was.
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  float value = 0.0f;
  const auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    // A number that single precision rounds to zero is zero; one that rounds to
    // infinity is no cost.
    return tinyNumber(first, result.ptr) ? 0.0 : -1.0;
  }
  // from_chars also accepts "inf" and "nan", hence the test for a finite value.
  if (result.ec != std::errc() || !std::isfinite(value)) return -1.0;
  return static_cast<double>(value);
}

bool qelModuleCostTable::tinyNumber(const char* first, const char* last) {
  // The wider type settles most cases: 1e-50 is below 1 and counts as tiny, 1e39 does not. 1e-400
  // and 1e400 leave its range as well and are told apart by the exponent's sign.
  double wide = 0.0;
  const auto result = std::from_chars(first, last, wide);
  if (result.ec == std::errc()) return std::fabs(wide) < 1.0;
  // Beyond double precision too: the exponent's sign tells which end.
  for (const char* p = first; p < last; ++p) {
    if (*p == 'e' || *p == 'E') return p + 1 < last && p[1] == '-';
  }
  return false;
}

// The pointer leads into m_costs, so it holds only until the next load appends records.
const qelModuleCost* qelModuleCostTable::find(const std::string& typeName) const {
  for (const qelModuleCost& cost : m_costs) {
    if (cost.typeName == typeName) return &cost;
  }
  return nullptr;
}

bool qelModuleCostTable::estimateLoadPercent(const std::vector<std::pair<std::string, int32_t>>& modules,
                                             float internalRate, double* percent) const {
  double sum = 0.0;
  for (const auto& [typeName, channels] : modules) {
    const qelModuleCost* cost = find(typeName);
    if (cost == nullptr) return false;
    // Any channel count other than 1 is charged the stereo cost.
    const double perSample = channels == 1 ? cost->mono : cost->stereo;
    if (perSample < 0.0) return false;
    sum += perSample * internalRate / kMicrosecondsPerSecond;
  }
  // A stereo cost of 2 us at 48000 samples per second gives 0.096, or 9.6 percent. An empty module
  // list gives 0; on failure the target is left untouched.
  if (percent != nullptr) *percent = sum * 100.0;
  return true;
}
