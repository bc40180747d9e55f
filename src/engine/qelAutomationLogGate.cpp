/*
 * Drops a value that repeats the last logged index and value, unless it opens a gesture.
 */
#include "engine/qelAutomationLogGate.h"

bool qelAutomationLogGate::wanted(int32_t index, double value, bool opening) {
  if (!opening && index == m_iIndex && value == m_value) return false;
  m_iIndex = index;
  m_value = value;
  return true;
}
