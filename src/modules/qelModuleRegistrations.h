#pragma once

// Installs the registration function of every module class the program has, so
// that each engine's module-core list holds their records in registry order.
// The host calls it once at start-up, before it creates an engine.
void qelInstallModuleRegistrations();
