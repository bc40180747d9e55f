// Creating files, writing and rewriting chunks, and completing a written file.

#include "framework/qelEncodingKeys.h"
#include "framework/qelLog.h"
#include "framework/qelmmChunkHeader.h"
#include "framework/qelmmFileHandling.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A sibling of the target in the same folder, so that the final rename stays on one file system.
wxString temporarySibling(const wxString& name, int attempt) {
  // Shared by all instances and raised on each attempt, so two writers in one process get
  // different names. For "/music/a.wav" in process 1234 the first name is
  // "/music/.a.wav.1234-0-0.tmp"; a name without a slash stays relative.
  static std::atomic<uint32_t> counter{0};
  const size_t slash = name.find_last_of('/');
  const wxString dir = slash == wxString::npos ? wxString() : name.substr(0, slash + 1);
  const wxString base = slash == wxString::npos ? name : name.substr(slash + 1);
  return dir + wxString::Format(".%s.%d-%u-%d.tmp", base, static_cast<int>(getpid()), counter++, attempt);
}

}  // namespace

bool qelmmFileHandling::create(const wxString& name) {
  m_iEncodingInteger = 0;
  // Stays set until the opening header is written, so after a failed create() the format getters
  // return 0 instead of reading the old file.
  m_bFailed = true;
  m_sEncodingString.clear();
  QEL_LOG(QEL_LOG_VERBOSE, "Creating file %s", forLog(name).c_str());
  // Has to precede the reset below, because it closes the handle that belongs to the earlier
  // temporary name.
  discardTemporary();
  m_pFile.reset();
  m_bWriteError = false;
  // The old file stays as it is until the new one is complete.
  std::unique_ptr<qelFile> file;
  for (int attempt = 0; attempt < 8 && m_sTempName.empty(); ++attempt) {
    const wxString candidate = temporarySibling(name, attempt);
    const wxScopedCharBuffer path = candidate.utf8_str();
    // This handle only reserves the name and is gone at the end of the condition. The file is then
    // opened again for both reading and writing, which rewriteChunk() needs.
    if (!qelFile(path.data(), 4).IsOpened()) continue;  // exclusive: never someone else's file
    file = std::make_unique<qelFile>(path.data(), wxFile::read_write);
    if (file->IsOpened())
      m_sTempName = candidate;
    else
      ::unlink(path.data());
  }
  if (m_sTempName.empty()) {
    QEL_LOG(QEL_LOG_ERROR, "Could not create %s", forLog(name).c_str());
    return false;
  }
  m_pFile = std::move(file);
  QEL_LOG(QEL_LOG_VERBOSE, "Writing complete chunk \"%s\" (%s bytes)",
          getChunkName(chunkId(qelChunkIndex::kRiff)).c_str(), std::to_string(getSizeofMMID()).c_str());
  // Writes the outer header and the WAVE id, 8 + 4 = 12 bytes in a RIFF file. The size is
  // provisional; close() replaces it once the full length is known.
  if (writeChunkHeader(chunkId(qelChunkIndex::kRiff), getSizeofMMID()) &&
      writePayload(chunkId(qelChunkIndex::kWave), getSizeofMMID(), 0) && finishChunk()) {
    m_bFailed = false;
    return true;
  }
  discardTemporary();
  return false;
}

// Drops an unfinished file; the target keeps whatever it held before.
void qelmmFileHandling::discardTemporary() {
  if (m_sTempName.empty()) return;
  if (m_pFile) m_pFile->Close();
  m_pFile.reset();
  ::unlink(m_sTempName.utf8_str().data());
  m_sTempName.clear();
}

// Without a temporary file this merely drops the handle. With one it is the commit step: the new
// file reaches its real name here or is discarded, and the result should be checked after writing.
bool qelmmFileHandling::close() {
  if (m_sTempName.empty()) {
    m_pFile.reset();
    return true;
  }
  // One earlier write error is enough to refuse the file, even if later writes succeeded.
  bool ok = !m_bWriteError && m_pFile && m_pFile->IsOpened();
  if (ok) {
    const int64_t length = static_cast<int64_t>(m_pFile->Length());
    // The outer size leaves out its own header: a RIFF file of 1052 bytes stores 1044. For Wave64
    // writeChunkHeader() adds the header back, so the full length is stored.
    ok = length >= getSizeofMMSUBCHUNKHEADER() && seekTo(0) &&
         writeChunkHeader(chunkId(qelChunkIndex::kRiff), length - getSizeofMMSUBCHUNKHEADER());
    // Flushed and closed before the rename, so that a late write failure still leaves the old file
    // in place.
    ok = ok && m_pFile->Flush() && m_pFile->Close();
  }
  if (ok && std::rename(m_sTempName.utf8_str().data(), m_sFileName.utf8_str().data()) != 0) ok = false;
  if (!ok) {
    QEL_LOG(QEL_LOG_ERROR, "Could not complete %s; the file was left as it was", forLog(m_sFileName).c_str());
    discardTemporary();
    return false;
  }
  m_pFile.reset();
  m_sTempName.clear();
  return true;
}

bool qelmmFileHandling::deleteFile() {
  QEL_LOG(QEL_LOG_WARNING, "Deleting file %s", forLog(m_sFileName).c_str());
  // Must come before close(), which would otherwise complete the unfinished file and move it over
  // the target.
  discardTemporary();
  close();
  return ::unlink(m_sFileName.utf8_str().data()) == 0;
}

// Starts a chunk at the current position and makes it the current one. The size may be
// provisional, as finishChunk() writes the header again with the measured size.
bool qelmmFileHandling::writeChunkHeader(qelMMID id, int64_t size) {
  if (!m_pFile) {
    m_bFailed = true;
    return false;
  }
  if (id == nullptr || size < 0) return false;
  uint8_t bytes[sizeof(qelWave64ChunkHeader)] = {};
  const int64_t headerSize = getSizeofMMSUBCHUNKHEADER();
  if (isWave64()) {
    qelWave64ChunkHeader h{};
    std::memcpy(h.id, id, sizeof h.id);
    // Wave64 counts the 24-byte header in the size field, RIFF does not: 100 payload bytes are
    // stored as 124 here, while m_chunkSize holds 100 in both cases.
    h.size = static_cast<uint64_t>(size) + sizeof h;
    std::memcpy(bytes, &h, sizeof h);
  } else {
    // A RIFF size field has 32 bits; a larger chunk would be written corrupt.
    if (size > std::numeric_limits<uint32_t>::max()) {
      QEL_LOG(QEL_LOG_ERROR, "Chunk of %s bytes does not fit a RIFF file", std::to_string(size).c_str());
      m_bWriteError = true;
      return false;
    }
    qelRiffChunkHeader h{};
    std::memcpy(h.id, id, sizeof h.id);
    h.size = static_cast<uint32_t>(size);
    std::memcpy(bytes, &h, sizeof h);
  }
  // Chunks start on 8-byte boundaries in Wave64 and on even ones in RIFF. A header that is
  // rewritten in place is already aligned, so nothing is inserted then.
  if (position() % (isWave64() ? 8 : 2) != 0) padToEven();
  m_llChunkHeaderPos = position();
  const int64_t written = writeBytes(bytes, headerSize);
  if (written != headerSize) {
    // Goes back so that the next write covers the partial header.
    if (written > 0) seekTo(m_llChunkHeaderPos);
    return false;
  }
  m_llChunkPayloadPos = position();
  clearChunk();
  std::memcpy(m_chunkId, id, static_cast<size_t>(getSizeofMMID()));
  m_chunkSize = static_cast<uint64_t>(size);
  return true;
}

bool qelmmFileHandling::writeChunkHeaderByIndex(int32_t index, int64_t size) {
  return writeChunkHeader(chunkId(index), size);
}

// The index decides about scrambling, not the chunk id: only the two sample data indices are
// scrambled, and the encoding marker stays readable.
bool qelmmFileHandling::writePayload(const void* data, int64_t size, int32_t index) {
  if (!m_pFile || size < 0 || (size > 0 && data == nullptr)) return false;
  const int64_t start = position();
  int64_t written = 0;
  const bool scramble = m_iEncodingInteger != 0 && (index == qelChunkIndex::kData || index == qelChunkIndex::kEdat);
  if (!scramble) {
    written = writeBytes(data, size);
  } else {
    // Scrambled through a small copy; the caller's buffer stays as it is.
    uint8_t block[4096];
    const auto* p = static_cast<const uint8_t*>(data);
    while (written < size) {
      // Up to 4096 bytes a turn: 10000 bytes go out as 4096, 4096 and 1808.
      const int64_t n = std::min<int64_t>(size - written, sizeof block);
      std::memcpy(block, p + written, static_cast<size_t>(n));
      qelScramble(block, static_cast<size_t>(n), m_iEncodingInteger);
      const int64_t done = writeBytes(block, n);
      written += done;
      if (done != n) break;
    }
  }
  if (written == size) return true;
  if (written > 0) seekTo(start);
  return false;
}

bool qelmmFileHandling::finishChunk() {
  // Measured before padding, because fill bytes do not count: a 5-byte RIFF payload takes 6 bytes
  // in the file but its header says 5.
  const int64_t size = position() - m_llChunkPayloadPos;
  padToEven();
  const int64_t end = position();
  uint8_t id[16];
  // Copied because writeChunkHeader() clears the current chunk and then fills m_chunkId from its
  // argument, which must not be that same field.
  std::memcpy(id, m_chunkId, sizeof id);
  // Ends behind the padding, where the next chunk is to be appended.
  const bool ok = seekTo(m_llChunkHeaderPos) && writeChunkHeader(id, size) && seekTo(end);
  QEL_LOG(QEL_LOG_VERBOSE, "Done with chunk \"%s\" (%s bytes)", getChunkName(id).c_str(), std::to_string(size).c_str());
  // Remembered so that close() discards the file rather than publishing a wrong header.
  if (!ok) m_bWriteError = true;
  return ok;
}

bool qelmmFileHandling::writeChunk(qelMMID id, const void* payload, int64_t size, int32_t index) {
  QEL_LOG(QEL_LOG_VERBOSE, "Writing complete chunk \"%s\" (%s bytes)", getChunkName(id).c_str(),
          std::to_string(size).c_str());
  if (!writeChunkHeader(id, size)) return false;
  if (!writePayload(payload, size, index)) return false;
  return finishChunk();
}

bool qelmmFileHandling::writeChunkByIndex(int32_t index, const void* payload, int64_t size) {
  return writeChunk(chunkId(index), payload, size, index);
}

bool qelmmFileHandling::writeFloatWave(const float* samples, int32_t frames, int32_t channels, int32_t sampleRate) {
  if (!m_pFile) return false;
  // blockAlign is a signed 16-bit field: 32767 / 4 allows 8191 channels, which gives 32764 bytes a
  // frame.
  if (frames < 0 || channels < 1 || channels > std::numeric_limits<int16_t>::max() / 4 || sampleRate <= 0) return false;
  qelWaveFormatRecord format{};
  format.formatTag = 3;
  format.channels = static_cast<int16_t>(channels);
  format.sampleRate = static_cast<uint32_t>(sampleRate);
  // Multiplied in 64 bits before narrowing; 48000 Hz stereo gives 48000 * 2 * 4 = 384000.
  format.bytesPerSecond = static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(sampleRate)} * channels * 4);
  format.blockAlign = static_cast<int16_t>(channels * 4);
  format.bitsPerSample = 32;
  if (!writeChunk(chunkId(qelChunkIndex::kFmt), &format, sizeof format, qelChunkIndex::kFmt)) return false;
  const int64_t bytes = int64_t{frames} * channels * 4;
  if (!writeChunkHeader(chunkId(qelChunkIndex::kData), bytes)) return false;
  const bool written = writePayload(samples, bytes, 0);
  // finishChunk() runs even after a failed payload. writePayload() has then gone back to its
  // start, so the header gets size 0 instead of the promised one.
  return finishChunk() && written;
}

// Overwrites a payload in place, so the size must equal the existing one; a different length would
// shift or damage the chunks behind it.
bool qelmmFileHandling::rewriteChunk(qelMMID id, const void* payload, int64_t size, int32_t index) {
  if (!m_pFile || id == nullptr) return false;
  const int64_t remembered = position();
  bool result = false;
  // The search starts at the first inner chunk, behind the outer header and the WAVE id: byte 12
  // in RIFF.
  seekTo(getSizeofMMSUBCHUNKHEADER() + getSizeofMMID());
  clearChunk();
  m_llFileLength = static_cast<int64_t>(m_pFile->Length());
  // The outer size on disk is provisional until close(), so the real file length serves as the
  // limit of the search.
  m_llRiffEnd = m_llFileLength;
  if (!findChunk(id)) {
    QEL_LOG(QEL_LOG_BUG, "Chunk to be re-written was not found in file");
  } else if (static_cast<uint64_t>(size) != m_chunkSize || size < 0) {
    QEL_LOG(QEL_LOG_BUG, "Chunk payload to be re-written has %s bytes, the chunk holds %s",
            std::to_string(size).c_str(), std::to_string(m_chunkSize).c_str());
  } else {
    result = writePayload(payload, size, index);
  }
  // Restored on failure too, so that appending continues where it stopped.
  seekTo(remembered);
  return result;
}

bool qelmmFileHandling::rewriteChunkByIndex(int32_t index, const void* payload, int64_t size) {
  return rewriteChunk(chunkId(index), payload, size, index);
}

// A nonzero integer takes precedence and is the only thing written; the text goes into the file
// only when the integer is 0.
bool qelmmFileHandling::writeEncodingMarker(int32_t integer, const wxString& text) {
  if (!qelIsKnownEncoding(integer)) {
    QEL_LOG(QEL_LOG_ERROR, "Refusing the unknown data encoding %d", integer);
    return false;
  }
  // Takes effect for payloads written from here on, so the marker has to be written before the
  // sample data.
  m_iEncodingInteger = integer;
  m_sEncodingString = text;
  char buffer[qelEncodingMarkerSize] = {};
  if (integer != 0) {
    std::snprintf(buffer, sizeof buffer, "%d", integer);
  } else {
    // No number and no text means no encoding: no chunk is written, and that counts as success.
    if (text.empty()) return true;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // A longer text is cut so that at least one zero byte remains at the end.
    std::memcpy(buffer, utf8.data(), std::min<size_t>(utf8.length(), sizeof buffer - 1));
  }
  return writeChunk(chunkId(qelChunkIndex::kQele), buffer, sizeof buffer, qelChunkIndex::kQele);
}
