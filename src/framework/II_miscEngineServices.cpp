/*
 * Default posting passes the text through "%s", so percent signs stay literal.
 */
#include "framework/II_miscEngineServices.h"

#include "framework/qelMessage.h"

void II_miscEngineServices::postMessage(int32_t style, const std::string& text) {
  qelMessage(style, "%s", text.c_str());
}
