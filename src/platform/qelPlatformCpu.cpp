/*
 * Splits the processor listing into key and value pairs and builds two display texts from them.
 * Reading the file is kept apart from parsing it, so the parser can be run on any string.
 */
#include "platform/qelPlatformCpu.h"

#include <fstream>
#include <map>
#include <sstream>

qelProcessorDescription qelParseCpuInfo(const std::string& cpuinfo) {
  std::map<std::string, std::string> fields;
  std::istringstream in(cpuinfo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) break;  // a blank line ends the first processor
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.erase(0, 1);
    // When a key repeats, emplace keeps its first value.
    fields.emplace(key, value);
  }
  qelProcessorDescription d;
  d.nameString = fields["model name"];
  const std::string vendor = fields["vendor_id"];
  // Without a family the identifier stays empty. Family 6, model 158, stepping 10 and no vendor
  // give "x86 Family 6 Model 158 Stepping 10".
  if (!fields["cpu family"].empty())
    d.identifier = (vendor.empty() ? std::string("x86") : vendor) + " Family " + fields["cpu family"] + " Model " +
                   fields["model"] + " Stepping " + fields["stepping"];
  return d;
}

qelProcessorDescription qelPlatformProcessorDescription() {
  std::ifstream in("/proc/cpuinfo");
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return qelParseCpuInfo(ss.str());
}
