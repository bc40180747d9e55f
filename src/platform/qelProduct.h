#pragma once

// Names under which the program finds its per-user data.
namespace qelProduct {
inline constexpr const char* kProductName = "Tessaron Jyx";
inline constexpr const char* kCompanyName = "Brennix Electronics";
inline constexpr const char* kExecutableName = "tessaron-jyx";
// Overrides the data directory ("InstallationDir") when set and not empty.
inline constexpr const char* kDataDirEnv = "TESSARON_JYX_DATA_DIR";
// Per-user configuration file whose first line names the data directory.
inline constexpr const char* kConfigFileName = "installation-dir";
}  // namespace qelProduct
