#pragma once

// The call record every test plug-in keeps: each dispatcher call and each audio or
// parameter entry, in order. A test reaches it through the exported functions below
// (look them up in the plug-in library the host has loaded).

#include <cstdint>

// Pseudo opcodes for the entries that are not dispatcher calls.
inline constexpr int32_t QEL_TP_PROCESS = -1;
inline constexpr int32_t QEL_TP_SET_PARAMETER = -2;
inline constexpr int32_t QEL_TP_GET_PARAMETER = -3;

struct qelTestPluginCall {
  int32_t opcode;
  int32_t index;
  int64_t value;
  float opt;
  // effProcessEvents: numEvents, byteSize, flags, deltaFrames and the three MIDI bytes.
  // QEL_TP_PROCESS: a bit per non-null channel entry (0..7), and in[1][0] as opt.
  // effEditOpen: the window pointer, low and high 32 bits, and the host's answer to a size request.
  int32_t detail[7];
};

inline constexpr int32_t QEL_TP_MAX_CALLS = 4096;

struct qelTestPluginLog {
  void* effect;  // the plug-in's AEffect once its entry ran
  int32_t count;
  qelTestPluginCall calls[QEL_TP_MAX_CALLS];
};

// Behaviour switches of the "bad data" plug-in.
inline constexpr int32_t QEL_TP_MODE_CHUNK_NULL = 0;      // getChunk: size 64, pointer left null
inline constexpr int32_t QEL_TP_MODE_CHUNK_NEGATIVE = 1;  // getChunk: size -5
inline constexpr int32_t QEL_TP_MODE_LONG_NAMES = 2;      // names fill 300 bytes without a terminator
// Switches of the stereo gain and the MIDI plug-in (set before the entry runs).
inline constexpr int32_t QEL_TP_MODE_BIG_CHUNK = 3;          // MIDI: a chunk of 40000 repetitive bytes
inline constexpr int32_t QEL_TP_MODE_PARAM_COUNT = 100000;   // gain: mode - this many parameters
// MIDI: a chunk of QEL_TP_NOISE_CHUNK_BYTES bytes that do not compress, the size of 2561 parameters.
inline constexpr int32_t QEL_TP_MODE_NOISE_CHUNK = 11;
inline constexpr int32_t QEL_TP_NOISE_CHUNK_BYTES = 10244;
// MIDI: a chunk of the size qelTestPluginSetChunkSize last set (0 to QEL_TP_MAX_SIZED_CHUNK_BYTES,
// 0 until set), of bytes that do not compress, filled when the size is set.
inline constexpr int32_t QEL_TP_MODE_SIZED_NOISE_CHUNK = 12;
inline constexpr int32_t QEL_TP_MAX_SIZED_CHUNK_BYTES = 16 * 1024 * 1024;
// MIDI: effGetChunk waits until qelTestPluginReleaseChunk lets it go (each release lets one
// call through, the next call waits again), then gives the chunk it holds ("chunk" or what
// effSetChunk set). A call left waiting goes on by itself after QEL_TP_CHUNK_WAIT_LIMIT_MS,
// so that a failed test ends instead of hanging.
inline constexpr int32_t QEL_TP_MODE_BLOCKING_CHUNK = 13;
inline constexpr int32_t QEL_TP_CHUNK_WAIT_LIMIT_MS = 30000;
// Switches of the plug-in with an editor: its rectangle is 300 x 120 unless one of these is set.
inline constexpr int32_t QEL_TP_MODE_EDITOR_NO_RECT = 4;      // effEditGetRect leaves the pointer null
inline constexpr int32_t QEL_TP_MODE_EDITOR_ABSURD_RECT = 5;  // bottom above top, right far past left
inline constexpr int32_t QEL_TP_MODE_EDITOR_LATE_RECT = 6;     // no rectangle until open, then the late size
inline constexpr int32_t QEL_TP_MODE_EDITOR_SIZE_REQUEST = 7;  // asks the host for the late size while it opens
// Switch of the stereo gain: its second parameter reports no unit.
inline constexpr int32_t QEL_TP_MODE_UNITLESS_SECOND = 8;
// Switch of the stereo gain: it keeps values of its own, its first parameter in quarter
// steps, its third refusing every change.
inline constexpr int32_t QEL_TP_MODE_KEEPS_OWN_VALUE = 9;
// Switch of the plug-in whose maker's library takes the X error handlers: it takes them
// in effClose instead of in effEditOpen, as a thread of its own may do after the editor closed.
inline constexpr int32_t QEL_TP_MODE_HANDLERS_AT_CLOSE = 10;
inline constexpr int QEL_TP_EDITOR_LATE_WIDTH = 972;
inline constexpr int QEL_TP_EDITOR_LATE_HEIGHT = 525;
inline constexpr int QEL_TP_EDITOR_WIDTH = 300;
inline constexpr int QEL_TP_EDITOR_HEIGHT = 120;

using qelTestPluginGetLogFn = qelTestPluginLog* (*)();
using qelTestPluginSetModeFn = void (*)(int32_t);
inline constexpr const char* QEL_TP_GET_LOG = "qelTestPluginGetLog";
inline constexpr const char* QEL_TP_SET_MODE = "qelTestPluginSetMode";
// The MIDI plug-in's state calls: the size of its sized chunk (void(int32_t)), whether an
// effGetChunk waits in the blocking mode (bool()), and letting one go (void()).
using qelTestPluginSetChunkSizeFn = void (*)(int32_t);
inline constexpr const char* QEL_TP_SET_CHUNK_SIZE = "qelTestPluginSetChunkSize";
inline constexpr const char* QEL_TP_CHUNK_WAITING = "qelTestPluginChunkWaiting";
inline constexpr const char* QEL_TP_RELEASE_CHUNK = "qelTestPluginReleaseChunk";

// The maker's library of the plug-in that leaves X error handlers behind, in a folder of
// its own beside the plug-ins, and what it exports.
inline constexpr const char* QEL_TP_CORE_FILE = "core/handler_core.so";
inline constexpr const char* QEL_TP_CORE_OPEN = "qelTestCoreOpen";
inline constexpr const char* QEL_TP_CORE_CLOSE = "qelTestCoreClose";
inline constexpr const char* QEL_TP_CORE_TAKE_HANDLERS = "qelTestCoreTakeHandlers";
// X errors its handler met while the plug-in was open (int32_t()).
inline constexpr const char* QEL_TP_CORE_ERRORS = "qelTestCoreErrors";
// The library the late_load plug-in's own thread opens when asked (bool() of the plug-in),
// in a folder of its own beside the plug-ins.
inline constexpr const char* QEL_TP_LATE_FILE = "late/late_lib.so";
inline constexpr const char* QEL_TP_LATE_LOAD_CALL = "qelTestLateLoad";
using qelTestCoreErrorsFn = int32_t (*)();
