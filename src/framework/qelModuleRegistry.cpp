#include "framework/qelModuleRegistry.h"

#include <mutex>
#include <string>

namespace {

struct InstalledRegistration {
  std::string typeName;
  qelModuleRegisterFn fn;
};

std::mutex& installedLock() {
  static std::mutex lock;
  return lock;
}

std::vector<InstalledRegistration>& installed() {
  static std::vector<InstalledRegistration> list;
  return list;
}

}  // namespace

const std::vector<std::string_view>& qelModuleRegistry::coreOrder() {
  static const std::vector<std::string_view> order = {
      "vsthost",         "fx_volume",         "fx_01",
      "fx_gr8",          "eq8",               "fx_02",
      "reverb_2",        "reverb_3",          "compressor2",
      "compressor_tube", "stereo_delay",      "pre_brennixTarn",
      "pre_brennixDuskan", "pre_brennixLorimer", "pre_brennixKesh",
      "power_brennixTarn", "power_brennixDuskan", "power_brennixLorimer",
      "power_01",        "convolver",         "ped_screamer",
      "compressor_simple", "chorus",          "ped_guvnor",
      "fx_noisegate",    "wah",               "flanger",
      "fx_03",           "delay2",            "limiter",
      "utl_tuner",       "utl_multi_tuner",   "utl_levels",
      "utl_stereo_levels", "utl_fanalyzer",   "utl_tube",
      "utl_tonestack",   "amp_brennixTarn",   "amp_brennixFenmore",
      "amp_brennixLorimer", "amp_brennixKesh", "amp_brennixOberlin",
      "amp_brennixDuskan",
  };
  return order;
}

void qelModuleRegistry::install(const char* typeName, qelModuleRegisterFn fn) {
  if (typeName == nullptr || fn == nullptr) return;
  std::lock_guard<std::mutex> guard(installedLock());
  for (InstalledRegistration& r : installed()) {
    if (r.typeName == typeName) {
      r.fn = fn;
      return;
    }
  }
  installed().push_back({typeName, fn});
}

void qelModuleRegistry::clearInstalled() {
  std::lock_guard<std::mutex> guard(installedLock());
  installed().clear();
}

void qelModuleRegistry::loadModuleCoreCategories(std::vector<qelModuleCategory>& categories) {
  categories.push_back({QEL_CATEGORY_STOMP_BOXES, "Stomp boxes", 11});
  categories.push_back({QEL_CATEGORY_AMPS, "Amps", 14});
  categories.push_back({QEL_CATEGORY_PREAMPS, "Preamps", 8});
  categories.push_back({QEL_CATEGORY_POWERAMPS, "Poweramps", 9});
  categories.push_back({QEL_CATEGORY_SPEAKERS, "Speakers", 10});
  categories.push_back({QEL_CATEGORY_EFFECTS, "Effects", 12});
  categories.push_back({QEL_CATEGORY_TOOLS, "Tools", 13});
}

void qelModuleRegistry::loadModuleCoreList(std::vector<MODULE_CORE_INFO>& cores) {
  std::vector<InstalledRegistration> pending;
  {
    std::lock_guard<std::mutex> guard(installedLock());
    pending = installed();
  }
  // Known types first, in registry order; then the rest as installed.
  for (std::string_view name : coreOrder()) {
    for (const InstalledRegistration& r : pending) {
      if (r.typeName == name) r.fn(cores);
    }
  }
  for (const InstalledRegistration& r : pending) {
    bool known = false;
    for (std::string_view name : coreOrder()) known = known || r.typeName == name;
    if (!known) r.fn(cores);
  }
}

int32_t qelModuleRegistry::findCoreIndex(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName) {
  const std::string_view wanted = typeName != nullptr ? std::string_view(typeName) : std::string_view();
  for (size_t i = 0; i < cores.size(); ++i) {
    if (cores[i].sname == wanted) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t qelModuleRegistry::getModuleCoreCategory(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName) {
  const int32_t index = findCoreIndex(cores, typeName);
  return index < 0 ? -1 : cores[static_cast<size_t>(index)].category;
}
