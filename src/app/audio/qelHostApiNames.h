#pragma once

#include <string>

// Audio driver technology names by the audio library's host-API type id;
// an empty entry ends the table.
inline constexpr const char* g_hostApiNames[] = {
    "Unknown", "DirectSound", "MME", "ASIO", "SoundManager", "CoreAudio", "Unknown",
    "OSS",     "ALSA",        "AL",  "BeOS", "WDMKS",        "JACK",      "",
};
inline constexpr int kHostApiNameCount = 13;

inline constexpr int kHostApiAsio = 3;
inline constexpr int kHostApiCoreAudio = 5;
inline constexpr int kHostApiAlsa = 8;
inline constexpr int kHostApiJack = 12;

// The table name of a type id, "Unknown" outside the table.
inline std::string qelHostApiName(int typeId) {
  return (typeId >= 0 && typeId < kHostApiNameCount) ? g_hostApiNames[typeId] : "Unknown";
}
