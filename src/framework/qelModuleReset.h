#pragma once

// The module menu's Reset: under the engine lock the module is taken out of processing,
// its record rewritten with the defaults (qelcModuleCore::resetPreset, which also enables
// it) and prepared again, so every stage is rebuilt from the fresh record. The panel calls
// it, and the module suite runs it over every type.

class II_miscCoreAccess;

void qelResetModule(II_miscCoreAccess& module);
