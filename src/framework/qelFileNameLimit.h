#pragma once

#include <cstddef>
#include <string>

// The longest file name, in bytes, that the file system holding the folder of path takes
// (path names a file in that folder; a path without "/" one in the current folder):
// pathconf's _PC_NAME_MAX, or 255 where it does not answer (the folder is not there yet).
size_t qelFileNameLimit(const std::string& path);
