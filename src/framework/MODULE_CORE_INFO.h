#pragma once

// One record of an engine's module-core list: a module type, its category and the
// factories that create it for either precision. Its position in the list is the
// type's core index.

#include <cstdint>
#include <string>

class II_miscEngineServices;
template <typename T, int P>
class qelcModuleCore;

// Creates one module bound to the given engine; the caller owns it.
using qelFloatModuleFactory = qelcModuleCore<float, 0>* (*)(II_miscEngineServices& engine);
using qelDoubleModuleFactory = qelcModuleCore<double, 1>* (*)(II_miscEngineServices& engine);

struct MODULE_CORE_INFO {
  std::string sname;                          // type name, equal to the module's getTypeName
  int32_t category = 0;                       // category id; 9999 for a record removed from stock
  qelFloatModuleFactory floatFactory = nullptr;    // null in a record removed from stock
  qelDoubleModuleFactory doubleFactory = nullptr;
  bool available = true;                      // false keeps the record out of the module chooser
};

// The record of a module class template M<T, P>, constructible from the engine:
// what every module's registration function appends.
template <template <typename, int> class M>
MODULE_CORE_INFO qelMakeModuleCoreInfo(const char* typeName, int32_t category) {
  MODULE_CORE_INFO info;
  info.sname = typeName;
  info.category = category;
  info.floatFactory = [](II_miscEngineServices& engine) -> qelcModuleCore<float, 0>* {
    return new M<float, 0>(engine);
  };
  info.doubleFactory = [](II_miscEngineServices& engine) -> qelcModuleCore<double, 1>* {
    return new M<double, 1>(engine);
  };
  info.available = true;
  return info;
}
