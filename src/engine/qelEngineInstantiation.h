#pragma once

// The engine's members live in several sources; each source instantiates its own
// members for both precisions (the class itself is instantiated once, in
// qelcGenericNative.cpp).
#define QEL_ENGINE_MEMBER(ret, name, args)            \
  template ret qelcGenericNative<float, 0>::name args; \
  template ret qelcGenericNative<double, 1>::name args;
