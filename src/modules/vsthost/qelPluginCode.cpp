#include "modules/vsthost/qelPluginCode.h"

#include "framework/qelLog.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <mutex>

namespace {

// An object by its load address and its file: a file unmapped by the plug-in itself and
// another mapped at the same address later are not confused.
using Object = std::pair<uintptr_t, std::string>;

std::mutex g_lock;
std::vector<Object> g_pluginCode;
// Orders the instances' count and the snapshot it began with; taken before g_lock.
std::mutex g_watchLock;

std::vector<Object> mappedObjects() {
  std::vector<Object> out;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        static_cast<std::vector<Object>*>(data)->emplace_back(info->dlpi_addr,
                                                              info->dlpi_name != nullptr ? info->dlpi_name : "");
        return 0;
      },
      &out);
  std::sort(out.begin(), out.end());
  return out;
}

// What was mapped when the first of the open plug-in instances opened, and their count.
std::vector<Object> g_watchedSince;
int32_t g_openInstances = 0;

// Keeps mapped every object of now that before lacks and that is not kept already.
void keepMapped(const std::vector<Object>& before, const std::vector<Object>& now) {
  std::vector<Object> arrived;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(arrived));
  {
    std::lock_guard<std::mutex> guard(g_lock);
    arrived.erase(std::remove_if(arrived.begin(), arrived.end(),
                                 [](const Object& object) {
                                   return std::find(g_pluginCode.begin(), g_pluginCode.end(), object) !=
                                          g_pluginCode.end();
                                 }),
                  arrived.end());
  }
  for (const Object& object : arrived) {
    if (object.second.empty()) continue;
    // Opening a mapped object again with RTLD_NODELETE keeps it mapped whoever closes it.
    void* handle = dlopen(object.second.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (handle == nullptr) {
      QEL_LOG(QEL_LOG_WARNING, "%s came with a plug-in and could not be kept mapped", object.second.c_str());
    } else {
      dlclose(handle);
      QEL_LOG(QEL_LOG_VERBOSE, "%s came with a plug-in: kept mapped", object.second.c_str());
    }
  }
  std::lock_guard<std::mutex> guard(g_lock);
  for (Object& object : arrived)
    if (std::find(g_pluginCode.begin(), g_pluginCode.end(), object) == g_pluginCode.end())
      g_pluginCode.push_back(std::move(object));
}

}  // namespace

qelPluginCode::Arrivals::Arrivals() : m_before(mappedObjects()) {}

qelPluginCode::Arrivals::~Arrivals() { keepMapped(m_before, mappedObjects()); }

void qelPluginCode::instanceOpened() {
  std::lock_guard<std::mutex> guard(g_watchLock);
  if (g_openInstances++ == 0) g_watchedSince = mappedObjects();
}

void qelPluginCode::keepArrivals() {
  std::lock_guard<std::mutex> guard(g_watchLock);
  if (g_openInstances > 0) keepMapped(g_watchedSince, mappedObjects());
}

void qelPluginCode::instanceClosed() {
  std::lock_guard<std::mutex> guard(g_watchLock);
  if (g_openInstances == 0) return;
  keepMapped(g_watchedSince, mappedObjects());
  if (--g_openInstances == 0) g_watchedSince.clear();
}

bool qelPluginCode::contains(const void* address, std::string* file) {
  if (address == nullptr) return false;
  Dl_info info;
  link_map* object = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0 || object == nullptr)
    return false;
  const Object key{object->l_addr, object->l_name != nullptr ? object->l_name : ""};
  std::lock_guard<std::mutex> guard(g_lock);
  if (std::find(g_pluginCode.begin(), g_pluginCode.end(), key) == g_pluginCode.end()) return false;
  if (file != nullptr) *file = key.second;
  return true;
}
