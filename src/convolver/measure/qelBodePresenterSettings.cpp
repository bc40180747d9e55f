/*
 * Holds one settings object, created at the first call of shared.
 */
#include "convolver/measure/qelBodePresenterSettings.h"

qelBodePresenterSettings& qelBodePresenterSettings::shared() {
  static qelBodePresenterSettings settings;
  return settings;
}
