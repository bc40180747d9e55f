#pragma once

// Reads and writes chunked audio files: RIFF/WAVE (four-character codes, 32-bit sizes)
// and Wave64 (GUIDs, 64-bit sizes). Walks the top-level chunks, parses "fmt ", reads
// "data" as interleaved floats, writes and rewrites chunks, and handles the "qele"
// encoding marker of the system's own ".ewav" impulse files.
//
// Every file operation here may allocate and touches the disk: never on the audio thread.
// An object is used by one thread at a time. It never shows a message box, as loads run
// under the engine lock: a caller that must tell the user why a file did not open calls
// qelFile::reportOpenError(name) once the lock is released.

#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Container kinds.
namespace qelContainerKind {
inline constexpr int32_t kRiff = 1;
inline constexpr int32_t kWave64 = 2;
inline constexpr int32_t kRiffAlias = 3;  // behaves as kRiff
}  // namespace qelContainerKind

// Indices into the chunk identifier tables.
namespace qelChunkIndex {
inline constexpr int32_t kRiff = 0;
inline constexpr int32_t kWave = 1;
inline constexpr int32_t kFmt = 2;
inline constexpr int32_t kFact = 3;
inline constexpr int32_t kData = 4;
inline constexpr int32_t kCart = 5;
inline constexpr int32_t kPsmk = 6;
inline constexpr int32_t kMext = 7;
inline constexpr int32_t kBext = 8;
inline constexpr int32_t kList = 9;
inline constexpr int32_t kFormType = 10;  // the form type of the opened file
inline constexpr int32_t kEdat = 11;
inline constexpr int32_t kEkey = 12;
inline constexpr int32_t kQele = 13;
inline constexpr int32_t kCount = 14;
}  // namespace qelChunkIndex

// Four-character codes and Wave64 GUIDs, same order. The form-type slot holds blanks
// here; each object keeps the form type of its own file.
extern const std::array<std::array<uint8_t, 4>, qelChunkIndex::kCount> qelChunkIds;
extern const std::array<std::array<uint8_t, 16>, qelChunkIndex::kCount> qelChunkGuids;

// Length of an encoding-marker payload.
inline constexpr int32_t qelEncodingMarkerSize = 128;

// A chunk identifier of the object's container kind: 4 bytes (RIFF) or 16 (Wave64).
using qelMMID = const uint8_t*;

class qelmmFileHandling {
 public:
  // Opens name for reading (and reads the encoding marker), or with create creates it.
  // A file being written replaces name only when close() succeeds; until then the old
  // file stays untouched. The outcome is read with isOpen().
  qelmmFileHandling(const wxString& name, int32_t containerKind, bool create);
  ~qelmmFileHandling();

  qelmmFileHandling(const qelmmFileHandling&) = delete;
  qelmmFileHandling& operator=(const qelmmFileHandling&) = delete;

  bool Open(const wxString& name, bool readMarker);
  bool create(const wxString& name);
  // Reading: closes the file. Writing: completes the outer size, syncs and renames the
  // file over its target; false when any write failed (the target is then left alone).
  bool close();
  bool isOpen() const;
  bool deleteFile();

  // Format facts; 0 while the object has failed.
  int32_t getChannels();
  int32_t getSampleRate();
  int64_t getFrameCount();
  void parseFormat();

  // At most maxFrames frames of the chunk with table index chunkIndex (callers pass 4)
  // as interleaved floats, framesRead receiving their number; null on failure.
  std::unique_ptr<float[]> readFloatSamples(int32_t maxFrames, int32_t& framesRead, int32_t chunkIndex);

  // True when the file holds a "qele" chunk; integer and text receive its contents.
  bool readEncodingMarker(int32_t& integer, wxString& text);

  // Chunk walk at the top level; never rewinds.
  bool findChunk(qelMMID id);
  bool findChunkByIndex(int32_t index);
  int64_t findChunkPositionByIndex(int32_t index);
  bool descend();
  bool seekToChunkEnd();
  // The next chunk's payload (null for an unknown chunk), size and table index (-1 unknown).
  bool nextChunk(std::unique_ptr<uint8_t[]>& payload, int32_t& size, int32_t& index);
  int32_t getChunkIdIndex(char* name);  // name: room for 5 characters, or null
  int32_t currentChunkId() const;
  std::string getChunkName(qelMMID id) const;  // null id: the current chunk
  bool reportCorruptChunk();
  int32_t padToEven();

  // Writing.
  bool writeFloatWave(const float* samples, int32_t frames, int32_t channels, int32_t sampleRate);
  bool writeChunk(qelMMID id, const void* payload, int64_t size, int32_t index);
  bool writeChunkByIndex(int32_t index, const void* payload, int64_t size);
  bool writeChunkHeader(qelMMID id, int64_t size);
  bool writeChunkHeaderByIndex(int32_t index, int64_t size);
  bool writePayload(const void* data, int64_t size, int32_t index);
  bool finishChunk();
  // Overwrites the payload of an existing chunk in place; size must equal its payload size.
  bool rewriteChunk(qelMMID id, const void* payload, int64_t size, int32_t index);
  bool rewriteChunkByIndex(int32_t index, const void* payload, int64_t size);
  // False for an integer outside the key table or when the chunk cannot be written.
  bool writeEncodingMarker(int32_t integer, const wxString& text);

  int32_t getSizeofMMSUBCHUNKHEADER() const;
  int32_t getSizeofMMID() const;
  qelMMID chunkId(int32_t index) const;  // table entry of this object's container kind

  // Why the file's samples cannot be read, for the user: what the file was found to be
  // or hold ("It is a FLAC file.", "Its samples are 12-bit PCM.", "It is empty.", "It
  // holds no data chunk."); empty while nothing about it was refused.
  const std::string& formatProblem() const { return m_sFormatProblem; }

  int32_t encodingInteger() const { return m_iEncodingInteger; }
  const wxString& encodingString() const { return m_sEncodingString; }

 private:
  static std::string forLog(const wxString& text);  // a name as the log's UTF-8 text
  bool isWave64() const { return m_iContainerKind == qelContainerKind::kWave64; }
  int64_t position() const;
  bool seekTo(int64_t offset);
  int64_t readBytes(void* buffer, int64_t count);
  int64_t writeBytes(const void* buffer, int64_t count);
  bool readHeader(uint8_t* id, uint64_t& size);
  bool idsMatch(qelMMID a, qelMMID b) const;
  void clearChunk();
  void discardTemporary();
  int32_t sampleFormatCode() const;
  void readExtensibleFormat();
  std::string tooShortProblem() const;  // the found cause for a file too short for its header

  int64_t m_llFileLength = 0;
  wxString m_sFileName;
  std::unique_ptr<qelFile> m_pFile;
  int32_t m_iContainerKind;
  bool m_bWriteMode;
  int32_t m_iEncodingInteger = 0;  // marker integer; 0 = plain file; selects the key
  wxString m_sEncodingString;      // marker text when it holds no positive integer
  bool m_bFailed = true;           // sticky until Open or create succeeds
  bool m_bUnknownEncoding = false;  // the marker names no key: the file stays refused
  std::unique_ptr<qelAtomicFile> m_pTarget;  // write mode: the new file, renamed over the target by close()
  bool m_bWriteError = false;      // a write failed: close() keeps the old target

  uint8_t m_chunkId[16] = {};  // current chunk; all zero = none entered
  uint64_t m_chunkSize = 0;    // its payload size
  int64_t m_llChunkEnd = 0;
  int64_t m_llChunkHeaderPos = 0;
  int64_t m_llChunkPayloadPos = 0;
  uint8_t m_riffId[16] = {};
  uint64_t m_riffSize = 0;  // outer payload size (Wave64: without its header)
  int64_t m_llRiffEnd = 0;
  uint8_t m_formType[16] = {};

  int32_t m_iChannels = 0;
  int32_t m_iSampleRate = 0;
  int64_t m_llFrameCount = 0;
  int32_t m_iBitsPerSample = 0;
  int32_t m_iFormatTag = 0;      // an extensible file's sub-format when it is PCM or IEEE float
  std::string m_sFormatProblem;
};
