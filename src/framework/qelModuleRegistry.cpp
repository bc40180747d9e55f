/*
 * Keeps the registration functions that the program installs and merges them with a fixed table of
 * product types into an engine's module-core list. install fills a process-wide list guarded by a
 * mutex; loadModuleCoreList copies that list, walks the fixed table first and appends the
 * remaining types after it. Installing has to come before an engine loads its list, because a list
 * already loaded is not updated. The lookups work on the list passed in and touch no shared state.
 */
#include "framework/qelModuleRegistry.h"

#include "framework/qelLog.h"

#include <iterator>
#include <mutex>
#include <string>

namespace {

struct InstalledRegistration {
  // An own copy of the name, so the text given to install need not outlive the call.
  std::string typeName;
  qelModuleRegisterFn fn;
};

// A local static is built on first use, so install works even when called from the static
// initialiser of another source file.
std::mutex& installedLock() {
  static std::mutex lock;
  return lock;
}

// Returns the shared list itself: hold installedLock() for as long as the reference is in use.
std::vector<InstalledRegistration>& installed() {
  static std::vector<InstalledRegistration> list;
  return list;
}

// Short names for the rows below. A row's position is the type's core index (vsthost 0, eq8 4), so
// a row put in the middle moves all the types after it.
constexpr int32_t fx = QEL_CATEGORY_EFFECTS, pre = QEL_CATEGORY_PREAMPS, pwr = QEL_CATEGORY_POWERAMPS,
                  spk = QEL_CATEGORY_SPEAKERS, amp = QEL_CATEGORY_AMPS, box = QEL_CATEGORY_STOMP_BOXES,
                  tool = QEL_CATEGORY_TOOLS;
// The product's module types in registry order.
constexpr qelModuleRegistry::StockType kStockTypes[] = {
    {"vsthost", fx},
    {"fx_volume", fx},
    {"fx_01", fx},
    {"fx_gr8", fx},
    {"eq8", fx},
    {"fx_02", fx},
    {"reverb_2", fx},
    {"reverb_3", fx},
    {"compressor2", fx},
    {"compressor_tube", fx},
    {"stereo_delay", fx},
    {"pre_brennixTarn", pre},
    {"pre_brennixDuskan", pre},
    {"pre_brennixLorimer", pre},
    {"pre_brennixKesh", pre},
    {"power_brennixTarn", pwr},
    {"power_brennixDuskan", pwr},
    {"power_brennixLorimer", pwr},
    {"power_01", pwr},
    {"convolver", spk},
    {"ped_screamer", box},
    {"compressor_simple", box},
    {"chorus", box},
    {"ped_guvnor", box},
    {"fx_noisegate", box},
    {"wah", box},
    {"flanger", box},
    {"fx_03", box},
    {"delay2", box},
    {"limiter", box},
    {"utl_tuner", tool},
    {"utl_multi_tuner", tool},
    {"utl_levels", tool},
    {"utl_stereo_levels", tool},
    {"utl_fanalyzer", tool},
    {"utl_tube", tool},
    {"utl_tonestack", tool},
    {"amp_brennixTarn", amp},
    {"amp_brennixFenmore", amp},
    {"amp_brennixLorimer", amp},
    {"amp_brennixKesh", amp},
    {"amp_brennixOberlin", amp},
    {"amp_brennixDuskan", amp},
};
// The tests and the engine kits size their lists by the header's count: a count that
// differs from the list stops the build here instead of failing them by the hundred.
static_assert(std::size(kStockTypes) == static_cast<size_t>(qelModuleRegistry::kStockTypeCount),
              "kStockTypeCount (qelModuleRegistry.h) must be the number of rows of kStockTypes");

}  // namespace

const std::vector<qelModuleRegistry::StockType>& qelModuleRegistry::stockTypes() {
  // Built once and never changed, so the reference stays valid. The names are views of string
  // literals and need no owner.
  static const std::vector<StockType> types(std::begin(kStockTypes), std::end(kStockTypes));
  return types;
}

const std::vector<std::string_view>& qelModuleRegistry::coreOrder() {
  static const std::vector<std::string_view> order = [] {
    std::vector<std::string_view> names;
    for (const StockType& type : stockTypes()) names.push_back(type.name);
    return names;
  }();
  return order;
}

void qelModuleRegistry::install(const char* typeName, qelModuleRegisterFn fn) {
  if (typeName == nullptr || fn == nullptr) return;
  std::lock_guard<std::mutex> guard(installedLock());
  for (InstalledRegistration& r : installed()) {
    if (r.typeName == typeName) {
      // Replaced in place, so a type installed again keeps its position in the installation order.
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
  // The order of these calls is the chooser's order and differs from the ids: stomp boxes come
  // first with id 5. The entries are appended without clearing the list. QEL_CATEGORY_REMOVED gets
  // no entry.
  categories.push_back({QEL_CATEGORY_STOMP_BOXES, "Stomp boxes", 11});
  categories.push_back({QEL_CATEGORY_AMPS, "Amps", 14});
  categories.push_back({QEL_CATEGORY_PREAMPS, "Preamps", 8});
  categories.push_back({QEL_CATEGORY_POWERAMPS, "Poweramps", 9});
  categories.push_back({QEL_CATEGORY_SPEAKERS, "Speakers", 10});
  categories.push_back({QEL_CATEGORY_EFFECTS, "Effects", 12});
  categories.push_back({QEL_CATEGORY_TOOLS, "Tools", 13});
}

MODULE_CORE_INFO qelModuleRegistry::notInstalledRecord(std::string_view typeName, int32_t category) {
  MODULE_CORE_INFO info;
  info.sname = std::string(typeName);
  info.category = category;
  // This flag is what the benchmark tests to pass over the type.
  info.available = false;
  return info;
}

void qelModuleRegistry::loadModuleCoreList(std::vector<MODULE_CORE_INFO>& cores) {
  std::vector<InstalledRegistration> pending;
  {
    std::lock_guard<std::mutex> guard(installedLock());
    // Copied under the lock and used after its release, so the registration functions run
    // unlocked. One that called install would otherwise block on a mutex its own thread holds.
    pending = installed();
  }
  // A registration function must append exactly one record, or every later core
  // index would move; anything else keeps the type's place without a module.
  const auto appendOne = [&cores](const InstalledRegistration& r, int32_t category) {
    // The function writes to a scratch list, so a wrong number of records can be dropped before it
    // reaches cores. Whether it appended none or two, the type ends up with one placeholder.
    std::vector<MODULE_CORE_INFO> appended;
    r.fn(appended);
    if (appended.size() == 1) {
      cores.push_back(std::move(appended.front()));
      return;
    }
    QEL_LOG(QEL_LOG_ERROR, "Registration of %s appended %d module cores instead of one", r.typeName.c_str(),
            static_cast<int32_t>(appended.size()));
    cores.push_back(notInstalledRecord(r.typeName, category));
  };
  // Every product type holds its fixed place, installed or not, so a core index
  // names the same type whichever modules a build has; then the rest as installed.
  for (const StockType& type : stockTypes()) {
    const InstalledRegistration* found = nullptr;
    for (const InstalledRegistration& r : pending) {
      // install keeps the names unique, so at most one entry matches. The pointer stays good
      // because pending is not changed after the copy.
      if (r.typeName == type.name) found = &r;
    }
    if (found != nullptr) {
      // The table's category is used only if the registration fails; a proper record brings its
      // own.
      appendOne(*found, type.category);
    } else {
      cores.push_back(notInstalledRecord(type.name, type.category));
    }
  }
  for (const InstalledRegistration& r : pending) {
    bool known = false;
    for (const StockType& type : stockTypes()) known = known || r.typeName == type.name;
    // These follow the 43 product types, so in a list that began empty the first one gets index
    // 43. The category passed here matters only for a placeholder.
    if (!known) appendOne(r, QEL_CATEGORY_REMOVED);
  }
}

int32_t qelModuleRegistry::findCoreIndex(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName) {
  const std::string_view wanted = typeName != nullptr ? std::string_view(typeName) : std::string_view();
  // The comparison is exact and the first match wins. The index belongs to the list passed in.
  for (size_t i = 0; i < cores.size(); ++i) {
    if (cores[i].sname == wanted) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t qelModuleRegistry::getModuleCoreCategory(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName) {
  const int32_t index = findCoreIndex(cores, typeName);
  // Test the result for being negative, not for zero: 0 is the valid id of the preamps.
  return index < 0 ? -1 : cores[static_cast<size_t>(index)].category;
}
