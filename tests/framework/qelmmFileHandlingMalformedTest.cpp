/*
 * Gives damaged, unusual and unsupported wave files to the reader and pins down what it reports
 * for them. One table pairs the bytes of a file with the open state, channels, frames, frames read
 * and log text expected; a second pairs files with the sentence that formatProblem returns. The
 * files are put together in memory, written to the test folder and opened by a new reader, which
 * walks their chunks forward only. Further tests cover a refusal that has to last, a chunk size
 * larger than the file and a path that does not exist.
 */
#include "framework/qelmmFileHandling.h"
#include "qelWaveTestFiles.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

namespace {

using namespace qelWaveTest;

struct MalformedCase {
  const char* name;
  // 1 goes with files from riffFile and 2 with files from wave64File.
  int32_t kind;
  Bytes file;
  bool open;            // right after construction
  // Stays 0 when the format is missing or refused, even though the file itself may be open.
  int32_t channels;     // getChannels()
  int64_t frames;       // getFrameCount()
  int32_t framesRead;   // of readFloatSamples(1000); -1: no samples
  const char* logLine;  // a line the attempt must log, or null
};

// Leaves out the terminating zero, so "RIFF!" gives five bytes. strlen stops at the first zero
// byte, so a literal passed here must not contain one; the size bytes of the cut headers further
// down are nonzero for that reason.
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Puts extra bytes behind a finished file. With countInOuterSize the 32-bit size at offset 4 is
// set again so that the tail lies inside the outer chunk; without it the tail lies beyond the size
// the header states. The patch suits the RIFF layout only, since Wave64 keeps a 64-bit size at
// offset 16, and it needs a file of at least 8 bytes.
Bytes withTail(Bytes b, const Bytes& tail, bool countInOuterSize) {
  b.insert(b.end(), tail.begin(), tail.end());
  if (countInOuterSize) {
    // The outer size leaves out the 8 bytes of the id and of the size itself. A file with just a
    // 16-byte fmt chunk has 36 bytes; with the tail "dat" it has 39, and 31 is stored.
    const uint32_t size = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &size, 4);
  }
  return b;
}

// Most rows change one thing in a mono file of 8000 Hz whose data chunk holds four bytes. The
// frame counts follow from those four bytes divided by the frame size, with the remainder dropped:
// 4 frames at 8 bits, 2 at 16, 1 at 24 or 32. The format tag 65534 is -2 as an int16_t, which is
// how it appears in the log lines.
std::vector<MalformedCase> malformedCases() {
  const Bytes fmt = formatPayload(1, 1, 8000, 16);
  const Bytes twoFrames = {0x00, 0x40, 0x00, 0xC0};
  const Chunk fmtChunk{"fmt ", fmt};
  const Chunk dataChunk{"data", twoFrames};
  // Swaps the fmt chunk and keeps the data, so a different outcome comes from the format alone.
  const auto withFormat = [&](Bytes format) { return riffFile({{"fmt ", format}, dataChunk}); };
  // Takes the place of the standard tail of the sub-format GUID. The code in front of it is still
  // 1, yet the samples must be refused, so the reader has to compare the tail as well.
  const Bytes foreign(12, 0x5A);
  // The rows show three depths of refusal. A bad outer header or an unknown encoding marker leaves
  // the file closed. An unusable format leaves it open with 0 channels. A format that is
  // understood but whose samples cannot be converted keeps its channels and frames, and only the
  // read returns null, given as -1. Sizes that claim too much are cut to what is there: a data
  // chunk of 1000000 bytes with 4 present reads as 2 frames and logs 999996 missing bytes.
  return {
      {"well formed", 1, riffFile({fmtChunk, dataChunk}), true, 1, 2, 2, nullptr},
      {"empty file", 1, {}, false, 0, 0, -1, "qelmmFileHandling::Open iReadBytes != getSizeofMMSUBCHUNKHEADER()"},
      {"five bytes", 1, text("RIFF!"), false, 0, 0, -1, "iReadBytes != getSizeofMMSUBCHUNKHEADER()"},
      {"no form type", 1, Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, false, 0, 0, -1,
       "qelmmFileHandling::Open iReadBytes != getSizeofMMID()"},
      {"not riff", 1, riffFile({fmtChunk, dataChunk}, "WAVE", std::nullopt, "RIFX"), false, 0, 0, -1,
       "is not a riff file..."},
      {"riff in mixed case", 1, riffFile({fmtChunk, dataChunk}, "WAVE", std::nullopt, "rIfF"), true, 1, 2, 2, nullptr},
      {"other form type", 1, riffFile({fmtChunk, dataChunk}, "AVI "), true, 1, 2, 2, nullptr},
      {"outer size beyond file", 1, riffFile({fmtChunk, dataChunk}, "WAVE", 100000), true, 1, 2, 2,
       "Riff chunk is 'bigger' than total size of file"},
      {"outer size covers no chunk", 1, riffFile({fmtChunk, dataChunk}, "WAVE", 4), true, 0, 0, -1,
       "We have NOT reached the end of FILE so there lies data unread"},
      {"invalid chunk id", 1, riffFile({{"", fmt, std::nullopt, Bytes{0x01, 'm', 't', ' '}}, dataChunk}), true, 0, 0,
       -1, "Invalid chunk id"},
      {"truncated chunk header", 1, withTail(riffFile({fmtChunk}), text("dat"), true), true, 1, 0, -1,
       "Could not enter chunk. May have reached end of file"},
      {"data before fmt", 1, riffFile({dataChunk, fmtChunk}), true, 1, 0, -1, nullptr},
      {"no data chunk", 1, riffFile({fmtChunk}), true, 1, 0, -1, "Chunk not found..."},
      {"no fmt chunk", 1, riffFile({dataChunk}), true, 0, 0, -1, nullptr},
      {"empty data chunk", 1, riffFile({fmtChunk, {"data", {}}}), true, 1, 0, -1, nullptr},
      {"zero channels", 1, withFormat(formatPayload(1, 0, 8000, 16)), true, 0, 0, -1, "Unsupported format"},
      {"25 channels", 1, withFormat(formatPayload(1, 25, 8000, 16)), true, 0, 0, -1, "Unsupported format"},
      {"negative channels", 1, withFormat(formatPayload(1, -1, 8000, 16)), true, 0, 0, -1, "Unsupported format"},
      {"12-bit samples", 1, withFormat(formatPayload(1, 1, 8000, 12)), true, 0, 0, -1, "Unsupported format"},
      {"zero bits", 1, withFormat(formatPayload(1, 1, 8000, 0)), true, 0, 0, -1, "Unsupported format"},
      {"0 Hz", 1, withFormat(formatPayload(1, 1, 0, 16)), true, 0, 0, -1, "Unsupported format"},
      {"rate beyond int32", 1, withFormat(formatPayload(1, 1, 0x80000000u, 16)), true, 0, 0, -1, "Unsupported format"},
      {"short fmt chunk", 1, riffFile({{"fmt ", Bytes(fmt.begin(), fmt.begin() + 14)}, dataChunk}), true, 0, 0, -1,
       "is too short"},
      {"extensible tag", 1, withFormat(formatPayload(static_cast<int16_t>(65534), 1, 8000, 24)), true, 1, 1, -1,
       "Wrong m_iFormatTag, -2, 24 bps"},
      {"extensible PCM 24", 1, withFormat(extensiblePayload(1, 1, 8000, 24, 24)), true, 1, 1, 1, nullptr},
      {"extensible 24 valid bits in 32", 1, withFormat(extensiblePayload(1, 1, 8000, 32, 24)), true, 1, 1, 1, nullptr},
      {"extensible without room for its extension", 1,
       withFormat(formatPayload(static_cast<int16_t>(65534), 1, 8000, 24, 10)), true, 1, 1, -1,
       "Extensible format chunk of"},
      {"extensible with a short extension size", 1, withFormat(extensiblePayload(1, 1, 8000, 24, 24, 10)), true, 1, 1,
       -1, "Wrong m_iFormatTag, -2, 24 bps"},
      {"extensible A-law", 1, withFormat(extensiblePayload(6, 1, 8000, 8, 8)), true, 1, 4, -1,
       "has sub-format 6"},
      {"extensible with a foreign sub-format GUID", 1, withFormat(extensiblePayload(1, 1, 8000, 16, 16, 22, &foreign)),
       true, 1, 2, -1, "has sub-format 1"},
      {"extensible 16-bit float", 1, withFormat(extensiblePayload(3, 1, 8000, 16, 16)), true, 1, 2, -1,
       "Wrong m_iFormatTag, 3, 16 bps"},
      {"extensible 25 channels", 1, withFormat(extensiblePayload(1, 25, 8000, 16, 16)), true, 0, 0, -1,
       "Unsupported format"},
      {"64-bit PCM", 1, riffFile({{"fmt ", formatPayload(1, 1, 8000, 64)}, {"data", Bytes(16, 0)}}), true, 1, 2, -1,
       "Wrong m_iFormatTag, 1, 64 bps"},
      {"16-bit float", 1, withFormat(formatPayload(3, 1, 8000, 16)), true, 1, 2, -1, "Wrong m_iFormatTag, 3, 16 bps"},
      {"data size beyond file", 1, riffFile({fmtChunk, {"data", twoFrames, 1000000}}), true, 1, 2, 2,
       "Unexpected end of file. Chunk \"data\" may be corrupt. (999996 bytes are missing)"},
      {"data size 0xFFFFFFFF", 1, riffFile({fmtChunk, {"data", twoFrames, 0xFFFFFFFFu}}), true, 1, 2, 2,
       "Unexpected end of file"},
      {"part of a frame", 1, riffFile({{"fmt ", formatPayload(1, 2, 8000, 16)}, {"data", Bytes(7, 0)}}), true, 2, 1, 1,
       nullptr},
      {"marker beyond the key table", 1, riffFile({{"qele", text("16")}, fmtChunk, dataChunk}), false, 0, 0, -1,
       "unknown data encoding 16"},
      {"marker overflowing int32", 1, riffFile({{"qele", text("99999999999")}, fmtChunk, dataChunk}), false, 0, 0, -1,
       "unknown data encoding 999999999"},
      {"marker claims more than the file", 1, riffFile({fmtChunk, dataChunk, {"qele", text("3"), 1u << 30}}), true, 1,
       2, 2, "Integer = 3"},
      {"wave64 well formed", 2, wave64File({fmtChunk, dataChunk}), true, 1, 2, 2, nullptr},
      {"wave64 outer size below its header", 2, wave64File({fmtChunk, dataChunk}, 10), false, 0, 0, -1,
       "Invalid chunk length"},
      {"wave64 outer size beyond file", 2, wave64File({fmtChunk, dataChunk}, 1u << 20), true, 1, 2, 2,
       "Riff chunk is 'bigger'"},
      {"wave64 chunk size below 24", 2, wave64File({{"fmt ", fmt, 10}, dataChunk}), true, 0, 0, -1,
       "Invalid chunk length"},
      {"wave64 chunk size 2^63", 2, wave64File({{"fmt ", fmt, uint64_t{1} << 63}, dataChunk}), true, 0, 0, -1,
       "Invalid chunk length"},
      // The zeros padding the file to a multiple of 8 count as two more frames.
      {"wave64 data size beyond file", 2, wave64File({fmtChunk, {"data", twoFrames, uint64_t{1} << 40}}), true, 1, 4, 4,
       "Unexpected end of file"},
      {"wave64 truncated in a GUID", 2, withTail(wave64File({fmtChunk}), Bytes(10, 'd'), false), true, 1, 0, -1,
       nullptr},
  };
}

// Every damaged file is refused or read within its real size, with the reason logged.
TEST(WaveMalformedFiles, EachHasItsOutcome) {
  for (const MalformedCase& c : malformedCases()) {
    const std::string path = qelTestDataDir() + "/bad.wav";
    writeFile(path, c.file);
    // The recorder has to exist before the reader, because the constructor already logs why it
    // refuses a file.
    qelTestLogRecorder log;
    qelmmFileHandling r(path, c.kind, false);
    EXPECT_EQ(r.isOpen(), c.open) << c.name;
    // Finding the format moves the walk forward. In the row "data before fmt" that takes it past
    // the data chunk, which is why 0 frames and no samples follow.
    EXPECT_EQ(r.getChannels(), c.channels) << c.name;
    EXPECT_EQ(r.getFrameCount(), c.frames) << c.name;
    int32_t framesRead = -1;
    // 1000 is more than any row holds, so the count that comes back is set by the file and not by
    // the request.
    std::unique_ptr<float[]> samples = r.readFloatSamples(1000, framesRead, qelChunkIndex::kData);
    // A null result counts as -1 whatever was stored in framesRead, which keeps "no samples" apart
    // from a read of 0 frames.
    EXPECT_EQ(samples ? framesRead : -1, c.framesRead) << c.name;
    if (c.logLine) {
      EXPECT_TRUE(logContains(log, c.logLine)) << c.name << ": no log line \"" << c.logLine << "\"";
    }
    std::unique_ptr<uint8_t[]> payload;
    int32_t size = 0;
    int32_t index = 0;
    // Takes whatever chunks the queries above have left. No row has as many as 8, so the limit
    // matters only if the walk fails to end.
    for (int i = 0; i < 8 && r.nextChunk(payload, size, index); ++i) {
      // The cast turns a negative size into a huge one, so that would fail here too.
      ASSERT_LE(static_cast<size_t>(size), c.file.size()) << c.name;
    }
  }
}

// A refused file is named for the user: what it was found to be or hold.
TEST(WaveMalformedFiles, NamesWhatItFound) {
  const Bytes data(8, 0);  // one frame of the widest format below
  const auto withFormat = [&](Bytes format) { return riffFile({{"fmt ", format}, {"data", data}}); };
  // The file is filled up to 40 bytes so that the answer is about its kind and not about a file
  // too short for a header.
  Bytes aiff = {'F', 'O', 'R', 'M', 0, 0, 0, 0x20, 'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'};
  aiff.resize(40, 0);
  Bytes flac = text("fLaC");
  flac.resize(40, 0);
  const struct {
    const char* name;
    Bytes file;
    // The complete sentence, compared for equality; an empty text means the reader finds nothing
    // wrong. In the row "less than a frame", 5 bytes are fewer than the 2 x 3 of one stereo 24-bit
    // frame, so the data counts as holding no samples.
    const char* problem;
  } rows[] = {
      {"AIFF", aiff, "It is an AIFF file."},
      {"FLAC", flac, "It is a FLAC file."},
      {"Ogg", withTail(text("OggS"), Bytes(40, 0), false), "It is an Ogg file."},
      {"text", text("just some words in a file"), "It is not an audio file this program reads."},
      {"12-bit PCM", withFormat(formatPayload(1, 1, 8000, 12)), "Its samples are 12-bit PCM."},
      {"A-law", withFormat(formatPayload(6, 1, 8000, 8)), "Its samples are A-law."},
      {"64-bit PCM", withFormat(formatPayload(1, 1, 8000, 64)), "Its samples are 64-bit PCM."},
      {"extensible A-law", withFormat(extensiblePayload(6, 1, 8000, 8, 8)),
       "Its samples are of an extensible format with an unknown sub-format."},
      {"30 channels", withFormat(formatPayload(1, 30, 8000, 16)), "It has 30 channels."},
      {"0 Hz", withFormat(formatPayload(1, 1, 0, 16)), "Its sample rate of 0 Hz is not usable."},
      {"empty", {}, "It is empty."},
      {"cut in its header", text("RIFF\x10"), "It holds only 5 bytes, too few for an audio file."},
      {"cut before its form type", text("RIFF\x10\x01\x01\x01WA"),
       "It holds only 10 bytes, too few for an audio file."},
      {"outer header only", riffFile({}), "It holds no format (\"fmt \") chunk."},
      {"format chunk cut short", riffFile({{"fmt ", Bytes(10, 1)}, {"data", data}}),
       "Its format (\"fmt \") chunk is too short."},
      {"no data chunk", riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}}), "It holds no data chunk."},
      {"empty data chunk", riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", {}}}),
       "Its data chunk holds no samples."},
      {"less than a frame", riffFile({{"fmt ", formatPayload(1, 2, 8000, 24)}, {"data", Bytes(5, 0)}}),
       "Its data chunk holds no samples."},
      {"well formed", withFormat(formatPayload(1, 1, 8000, 16)), ""},
      {"extensible float", withFormat(extensiblePayload(3, 2, 96000, 32, 32)), ""},
  };
  for (const auto& row : rows) {
    const std::string path = qelTestDataDir() + "/named.wav";
    writeFile(path, row.file);
    qelmmFileHandling r(path, 1, false);
    // The channel count is not used; the call has the reader look for the format before it is
    // asked what is wrong.
    r.getChannels();
    EXPECT_EQ(r.formatProblem(), row.problem) << row.name;
  }
}

// The marker chunk names encoding 40, which the reader does not know, so the constructor refuses
// the file. Later calls have to answer with false, 0 or null, because one that opened the file
// again would hand out data the reader has just declined to decode.
TEST(WaveMalformedFiles, UnknownEncodingStaysRefused) {
  const std::string path = qelTestDataDir() + "/refused.ewav";
  writeFile(path, riffFile({{"qele", {'4', '0'}}, {"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", {0, 0}}}));
  qelmmFileHandling r(path, 1, false);
  EXPECT_FALSE(r.isOpen());
  int32_t integer = 0;
  wxString markerText;
  EXPECT_FALSE(r.readEncodingMarker(integer, markerText));  // no re-open clears the refusal
  EXPECT_FALSE(r.isOpen());
  EXPECT_EQ(r.getFrameCount(), 0);
  int32_t n = 0;
  EXPECT_EQ(r.readFloatSamples(10, n, qelChunkIndex::kData), nullptr);
  std::unique_ptr<uint8_t[]> payload;
  int32_t size = 0;
  EXPECT_FALSE(r.nextChunk(payload, size, integer));
}

// The size claimed for LIST still fits an int32_t, so a range check would let it pass; it has to
// be compared with the length of the file before a buffer of nearly 2 GiB is requested.
// readFloatSamples cuts an oversized data chunk to the bytes present, whereas nextChunk refuses
// the chunk.
TEST(WaveMalformedFiles, NextChunkRefusesSizesBeyondTheFile) {
  const std::string path = qelTestDataDir() + "/huge.wav";
  writeFile(path, riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"LIST", {1, 2}, 0x7FFFFFF0u}}));
  qelTestLogRecorder log;
  qelmmFileHandling r(path, 1, false);
  std::unique_ptr<uint8_t[]> payload;
  int32_t size = 0;
  int32_t index = 0;
  ASSERT_TRUE(r.nextChunk(payload, size, index));
  EXPECT_EQ(index, qelChunkIndex::kFmt);
  EXPECT_FALSE(r.nextChunk(payload, size, index));
  // The fmt payload of the call before must be gone as well, so that a failed call does not leave
  // old bytes that look like the new chunk.
  EXPECT_EQ(payload, nullptr);
  EXPECT_TRUE(logContains(log, "more than the file holds"));
}

// Loads run under the engine lock: the reader logs and leaves the box to its caller.
TEST(WaveMalformedFiles, MissingFileIsLoggedWithoutABox) {
  // Stands in for the message box and has to be in place before the reader is made, since opening
  // the file is what could show one.
  qelTestMessagePresenter messages;
  qelTestLogRecorder log;
  // The angle brackets have to reach the log unchanged, not escaped as they would be for markup.
  const std::string path = qelTestDataDir() + "/absent<b>.wav";
  qelmmFileHandling r(path, 1, false);
  EXPECT_FALSE(r.isOpen());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(logContains(log, "Could not open file " + qelTestDataDir() + "/absent<b>.wav"));
  // 7 is not a result this call could give, so the 0 below shows that the count is written on
  // failure too.
  int32_t n = 7;
  EXPECT_EQ(r.readFloatSamples(10, n, qelChunkIndex::kData), nullptr);
  EXPECT_EQ(n, 0);
}

}  // namespace
