// Format facts, sample data and the encoding marker of a file being read.

#include "framework/qelDitherSamples.h"
#include "framework/qelEncodingKeys.h"
#include "framework/qelLog.h"
#include "framework/qelmmChunkHeader.h"
#include "framework/qelmmFileHandling.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Taken from the converter's own limit, so parseFormat() refuses a channel count before
// readFloatSamples() sizes a buffer from it.
constexpr int32_t kMaxChannels = qelDitherSamples::kMaxChannels;

// The width alone is tested here. Whether the width suits the format tag is settled later by
// sampleFormatCode(), so 64 passes here even for a PCM tag.
bool isKnownBitDepth(int32_t bits) {
  return bits == 8 || bits == 16 || bits == 20 || bits == 22 || bits == 24 || bits == 32 || bits == 64;
}

// 20- and 22-bit samples fill a three-byte container.
int32_t containerBits(int32_t bits) { return bits == 20 || bits == 22 ? 24 : bits; }

// The sample format of a tag and width, as a user would name it.
std::string sampleFormatName(int32_t tag, int32_t bits) {
  switch (tag) {
    case 1: return std::to_string(bits) + "-bit PCM";
    case 2: return "Microsoft ADPCM";
    case 3: return std::to_string(bits) + "-bit IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x50: return "MPEG";
    case 0x55: return "MP3";
    // The extensible tag is still in place here when readExtensibleFormat() could not replace it
    // with a sub-format it accepts.
    case qelWaveFormatExtensible: return "of an extensible format with an unknown sub-format";
  }
  // The mask shows the tag as an unsigned 16-bit number: a tag held as -1 is named 65535.
  return "of format " + std::to_string(tag & 0xFFFF) + " (" + std::to_string(bits) + " bit)";
}

}  // namespace

// Parses on demand, like the two getters below. The first call may open the file and search its
// chunks, and 0 means failed or unusable.
int32_t qelmmFileHandling::getChannels() {
  if (m_bFailed) return 0;
  parseFormat();
  return m_iChannels;
}

int32_t qelmmFileHandling::getSampleRate() {
  if (m_bFailed) return 0;
  parseFormat();
  return m_iSampleRate;
}

int64_t qelmmFileHandling::getFrameCount() {
  if (m_bFailed) return 0;
  parseFormat();
  return m_llFrameCount;
}

void qelmmFileHandling::parseFormat() {
  if (m_bFailed) return;
  // Zero in one of the three fields means "not parsed yet". A file that was refused, or that holds
  // no frames, is therefore parsed again on each call.
  if (m_iChannels != 0 && m_iSampleRate != 0 && m_llFrameCount != 0) return;
  // For a file still being written, close() completes it and renames it into place, so asking for
  // its format ends the writing.
  close();
  if (!Open(m_sFileName, false)) return;
  if (!findChunkByIndex(qelChunkIndex::kFmt)) {
    m_sFormatProblem = "It holds no format (\"fmt \") chunk.";
  } else {
    qelWaveFormatRecord format{};
    // The size test comes first, so a short chunk is not filled up with bytes of the chunk after
    // it.
    if (m_chunkSize < sizeof format || readBytes(&format, sizeof format) != static_cast<int64_t>(sizeof format)) {
      QEL_LOG(QEL_LOG_ERROR, "Format chunk of %s is too short", forLog(m_sFileName).c_str());
      m_sFormatProblem = "Its format (\"fmt \") chunk is too short.";
      m_iChannels = m_iSampleRate = m_iBitsPerSample = m_iFormatTag = 0;
      m_llFrameCount = 0;
      return;
    }
    m_iFormatTag = format.formatTag;
    m_iChannels = format.channels;
    m_iSampleRate = static_cast<int32_t>(format.sampleRate);
    m_iBitsPerSample = format.bitsPerSample;
    // Must run before the checks below, because it continues reading right after the 16-byte
    // record and may change the tag they report.
    if (m_iFormatTag == qelWaveFormatExtensible) readExtensibleFormat();
    // Every size below is computed from these: refuse what no reader can handle.
    if (m_iChannels < 1 || m_iChannels > kMaxChannels || !isKnownBitDepth(m_iBitsPerSample) || m_iSampleRate <= 0) {
      QEL_LOG(QEL_LOG_ERROR, "Unsupported format in %s: %d channels, %d bps, %u Hz", forLog(m_sFileName).c_str(),
              m_iChannels, m_iBitsPerSample, format.sampleRate);
      if (m_iChannels < 1 || m_iChannels > kMaxChannels)
        m_sFormatProblem = "It has " + std::to_string(m_iChannels) + " channels.";
      else if (m_iSampleRate <= 0)
        m_sFormatProblem = "Its sample rate of " + std::to_string(format.sampleRate) + " Hz is not usable.";
      else
        m_sFormatProblem = "Its samples are " + sampleFormatName(m_iFormatTag, m_iBitsPerSample) + ".";
      // Zeroed so that the getters report nothing usable. The width and tag keep their values,
      // since the message has already been built from them.
      m_iChannels = m_iSampleRate = 0;
      m_llFrameCount = 0;
      return;
    }
    // An unreadable sample type is noted but not refused: an 8-bit A-law file keeps its channels,
    // rate and frame count, while readFloatSamples() returns null for it.
    if (sampleFormatCode() == 0)
      m_sFormatProblem = "Its samples are " + sampleFormatName(m_iFormatTag, m_iBitsPerSample) + ".";
  }
  // Reached with zeros when no format chunk was found; without this return the division below
  // would be by zero.
  if (m_iChannels < 1 || m_iBitsPerSample < 1) return;
  if (findChunkByIndex(qelChunkIndex::kData)) {
    reportCorruptChunk();  // count only the frames the file really holds
    // Counted in container bits: 20-bit stereo takes 2 * 24 = 48 bits a frame, so 264600 bytes
    // make 264600 * 8 / 48 = 44100 frames. A partial frame at the end is dropped.
    const int64_t bitsPerFrame = int64_t{containerBits(m_iBitsPerSample)} * m_iChannels;
    m_llFrameCount = static_cast<int64_t>(m_chunkSize) * 8 / bitsPerFrame;
    // The first problem found is kept, since an unreadable format tells the user more than an
    // empty chunk.
    if (m_llFrameCount == 0 && m_sFormatProblem.empty()) m_sFormatProblem = "Its data chunk holds no samples.";
  } else if (m_sFormatProblem.empty()) {
    m_sFormatProblem = "It holds no data chunk.";
  }
}

// Reads the extension after the first 16 bytes of an extensible "fmt " payload and takes
// its sub-format as the format tag when it is PCM or IEEE float, plain or ambisonic
// B-format (the channel count is the caller's test, as for any file). The sample width stays
// the container's (bits per sample): a 24-bit sample in a 32-bit container reads as the
// 32-bit integer it is stored as.
void qelmmFileHandling::readExtensibleFormat() {
  // On each early return the tag stays extensible, which sampleFormatCode() maps to 0, so the
  // caller reports the format as unreadable.
  qelWaveFormatExtension extension{};
  constexpr uint64_t kFull = sizeof(qelWaveFormatRecord) + sizeof extension;
  // The extension's size field counts the bytes that follow it, hence its own size is subtracted
  // before comparing.
  if (m_chunkSize < kFull || readBytes(&extension, sizeof extension) != static_cast<int64_t>(sizeof extension) ||
      extension.extensionSize < sizeof extension - sizeof extension.extensionSize) {
    QEL_LOG(QEL_LOG_ERROR, "Extensible format chunk of %s is too short", forLog(m_sFileName).c_str());
    return;
  }
  uint32_t subFormat = 0;
  // The first four bytes of the sub-format hold the tag and the rest is a fixed tail. Both must
  // match, as the number alone could belong to another family of formats.
  std::memcpy(&subFormat, extension.subFormat, sizeof subFormat);
  const uint8_t* tail = extension.subFormat + 4;
  const bool known = std::memcmp(tail, qelWaveSubFormatTail, sizeof qelWaveSubFormatTail) == 0 ||
                     std::memcmp(tail, qelWaveAmbisonicSubFormatTail, sizeof qelWaveAmbisonicSubFormatTail) == 0;
  if (!known || (subFormat != 1 && subFormat != 3)) {
    QEL_LOG(QEL_LOG_ERROR, "Extensible format of %s has sub-format %u", forLog(m_sFileName).c_str(), subFormat);
    return;
  }
  m_iFormatTag = static_cast<int32_t>(subFormat);
}

// Maps tag and width to the converter's code. 0 means there is no conversion, for example PCM with
// 64 bits or float with 16.
int32_t qelmmFileHandling::sampleFormatCode() const {
  if (m_iFormatTag == 1) {
    switch (m_iBitsPerSample) {
      case 8: return qelSampleFormat::kUnsigned8;
      case 16: return qelSampleFormat::kInt16;
      case 20: return qelSampleFormat::kInt20In24;
      case 22: return qelSampleFormat::kInt22In24;
      case 24: return qelSampleFormat::kInt24;
      case 32: return qelSampleFormat::kInt32;
    }
  } else if (m_iFormatTag == 3) {
    if (m_iBitsPerSample == 32) return qelSampleFormat::kFloat;
    if (m_iBitsPerSample == 64) return qelSampleFormat::kDouble;
  }
  return 0;
}

// Returns interleaved floats, frames times channels of them, owned by the caller, or null on
// failure. It reopens the file, so an earlier read position is lost.
std::unique_ptr<float[]> qelmmFileHandling::readFloatSamples(int32_t maxFrames, int32_t& framesRead,
                                                             int32_t chunkIndex) {
  framesRead = 0;
  if (m_bFailed) return nullptr;
  if (maxFrames < 1) {
    QEL_LOG(QEL_LOG_ERROR, "Asked for %d frames of %s", maxFrames, forLog(m_sFileName).c_str());
    return nullptr;
  }
  parseFormat();
  // A zero count also covers a format that parseFormat() refused. A count it has set implies at
  // least one channel, which keeps bytesPerFrame above zero.
  if (m_llFrameCount == 0) return nullptr;
  close();
  if (!Open(m_sFileName, false)) return nullptr;
  if (!findChunkByIndex(chunkIndex)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not find chunk");
    return nullptr;
  }
  const int32_t code = sampleFormatCode();
  if (code == 0) {
    QEL_LOG(QEL_LOG_ERROR, "Wrong m_iFormatTag, %d, %d bps", m_iFormatTag, m_iBitsPerSample);
    return nullptr;
  }
  // Frames are capped by what this chunk holds within the file, not only by its header.
  reportCorruptChunk();
  // Bytes as stored in the file, before conversion; the result needs its own size in floats.
  const int64_t bytesPerFrame = int64_t{qelDitherSamples::bytesPerSample(code)} * m_iChannels;
  const int64_t framesHeld = static_cast<int64_t>(m_chunkSize) / bytesPerFrame;
  // The smallest limit wins: with 16-bit stereo a chunk of 4410 bytes holds 4410 / 4 = 1102 whole
  // frames, so asking for 2000 gives 1102.
  const int64_t frames = std::min({m_llFrameCount, int64_t{maxFrames}, framesHeld});
  if (frames < 1) {
    QEL_LOG(QEL_LOG_ERROR, "Chunk \"%s\" holds no whole frame", getChunkName(nullptr).c_str());
    return nullptr;
  }
  // The cast cannot overflow, because frames is at most maxFrames.
  framesRead = static_cast<int32_t>(frames);
  const int64_t bytes = frames * bytesPerFrame;
  std::vector<uint8_t> raw(static_cast<size_t>(bytes));
  auto result = std::make_unique<float[]>(static_cast<size_t>(frames * m_iChannels));
  const int64_t got = readBytes(raw.data(), bytes);
  if (got != bytes) {
    QEL_LOG(QEL_LOG_ERROR, "Read %s of %s bytes of data", std::to_string(got).c_str(), std::to_string(bytes).c_str());
    return nullptr;
  }
  // Has to happen on the raw bytes, before the converter interprets them as samples.
  qelScramble(raw.data(), raw.size(), m_iEncodingInteger);
  qelDitherSamples converter(code, qelSampleFormat::kFloat);
  if (!converter.convert(raw.data(), result.get(), framesRead, m_iChannels)) return nullptr;
  return result;
}

// Gives back either a number or a text: when the payload parses to 1 or more, text stays empty.
// True means that the marker chunk exists, even if its content is empty.
bool qelmmFileHandling::readEncodingMarker(int32_t& integer, wxString& text) {
  integer = 0;
  text.clear();
  close();
  if (!Open(m_sFileName, false)) return false;
  bool found = false;
  if (!findChunkByIndex(qelChunkIndex::kQele)) {
    QEL_LOG(QEL_LOG_STATUS, "The file is not using qel data encoding");
  } else {
    found = true;
    // A marker is at most 128 bytes, whatever its header claims.
    reportCorruptChunk();
    uint8_t payload[qelEncodingMarkerSize] = {};
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(m_chunkSize), qelEncodingMarkerSize);
    // A failed read may give a negative count, which as size_t would become a huge length; it is
    // raised to 0 first.
    const auto got = static_cast<size_t>(std::max<int64_t>(readBytes(payload, wanted), 0));
    integer = qelParseDecimal(payload, got);
    // strnlen stops at the bytes actually read, since a payload that fills the whole buffer need
    // not contain a terminating zero.
    if (integer < 1)
      text = wxString::FromUTF8(reinterpret_cast<const char*>(payload),
                                strnlen(reinterpret_cast<const char*>(payload), got));
    QEL_LOG(QEL_LOG_STATUS, "The file is using qel data encoding: Integer = %d, String = %s", integer,
            forLog(text).c_str());
  }
  close();
  // Opened afresh so that later calls do not start from a position inside the marker.
  Open(m_sFileName, false);
  return found;
}
