#pragma once

// The application paths: executable, installation, data and user directories. Computed
// once at start-up and read by everything else. Text is UTF-8.

#include "framework/qelDataFolderCheck.h"

#include <string>
#include <vector>

// Directory of the running program without trailing separator; stored and returned.
std::string qelGetExecutableDir();

// Removes the last path component and its separator ("a/b.exe" -> "a", "a/" -> "a",
// "x" -> "").
void qelStripLastPathComponent(std::string& path);

// Resolves the installation directory, which is the per-user data folder (created when
// missing); a folder that cannot be made or written (qelDataFolderCheck) is reported in a
// message box naming it and the system's reason, once per process however often it is
// asked. Returns it, possibly empty.
std::string qelGetInstallationDir(const std::string& product, const std::string& company);
// What that resolution found; None before it ran.
qelDataFolderCheck::Result qelDataFolderAtStart();

// Data directory = installation directory joined with relative. Empty installation
// directory: returns "" and leaves the data directory unchanged.
std::string qelSetDataDir(const std::string& relative);
// The same, from the executable directory.
std::string qelSetDataDirFromExecutable(const std::string& relative);
// User directory = the user's application-data folder joined with subPath.
std::string qelSetUserDir(const std::string& subPath);

std::string qelExecutableDir();
std::string qelInstallationDir();
std::string qelDataDir();
std::string qelUserDir();

// The data directory followed by name (which begins with '/', e.g. "/options.ini").
// Empty when the data directory is empty, so a data file never lands at the root.
std::string qelDataFilePath(const std::string& name);

// The shipped read-only data folder: "data" beside the program. Empty when the program's
// folder is unknown.
std::string qelShippedDataDir();

// One lookup for every shipped read-only file (impulses, reverbs, skins, keys, the user
// guide), named like qelDataFilePath ("/impulses/Default 4x12.ewav"): the per-user data
// directory's file when it exists, so a user's own file of the same name wins; else the
// shipped file when it exists; else the per-user path, the place a message names and a
// user would put the file. Empty only when neither folder is known.
std::string qelShippedFilePath(const std::string& name);

// The folders a picker of shipped files shows for name ("/impulses"), per-user first;
// folders that are unknown or do not exist are left out, and one folder is listed once.
std::vector<std::string> qelShippedFolders(const std::string& name);

// Sets the installation directory directly (tests, and hosts that know it already).
void qelSetInstallationDir(const std::string& dir);
// Sets the program's directory directly (tests place shipped data beside a stand-in program).
void qelSetExecutableDir(const std::string& dir);
// Forgets every stored path (tests start from a clean state).
void qelResetAppPaths();

// The path made absolute and normalised ("~", "." and "..", environment variables), the
// way the session log and text files name their targets.
std::string qelAbsolutePath(const std::string& path);
