/*
 * Covers the skin image form that is a PNG with altered signature letters and masked colours.
 * Images are written with qelWriteAegFile, loaded back through qelBitmap and compared byte for
 * byte, while the stream that restores the signature is also read directly. Further tests settle
 * which file names select this form. A table of damaged copies of one good file then checks that
 * each either loads exactly or leaves the bitmap unusable.
 */
#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelPngToAegStreamer.h"
#include "qelSkinTestUtil.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>


namespace {

// Reads four bytes, highest first; the caller must make sure that at + 3 is inside the string. The
// casts through uint8_t keep bytes from 0x80 up from being sign-extended where char is signed.
uint32_t bigEndian(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint8_t(s[at + 3]);
}

// A face with every kind of pixel: transparent, half and opaque, varied colours.
qelBitmap sampleFace() {
  // The pixels in the first column have alpha 0 but may still carry colour, so an exact round trip
  // also proves that colour under full transparency is kept.
  qelBitmap b(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      put(b, x, y, {static_cast<uint8_t>(50 * x), static_cast<uint8_t>(80 * y),
                    static_cast<uint8_t>(x * y * 17 + 3), static_cast<uint8_t>(x == 0 ? 0 : 60 * x)});
  return b;
}

// Files live in the test data directory; path gives the name for the file helpers and wx the same
// name for the toolkit.
class AegFiles : public ::testing::Test {
 protected:
  std::string dir = qelTestDataDir();
  std::string path(const std::string& name) { return dir + "/" + name; }
  wxString wx(const std::string& name) { return wxString::FromUTF8(path(name)); }
};

TEST_F(AegFiles, StreamPutsTheSignatureBackOnlyAtPositionZero) {
  qelTestWriteFile(path("s.aeg"), std::string("\x89XYZ\r\n\x1a\nrest", 12));
  qelPngToAegStreamer stream(wx("s.aeg"));
  ASSERT_TRUE(stream.IsOk());
  EXPECT_EQ(stream.GetLength(), 12);
  char buf[12] = {};
  stream.Read(buf, 8);
  // The file on disk says XYZ; the reader sees PNG. The other bytes are the same in both.
  EXPECT_EQ(std::string(buf, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  stream.SeekI(0);  // a second read from the start is patched again
  stream.Read(buf, 2);
  EXPECT_EQ(std::string(buf, 2), "\x89P");
  stream.SeekI(2);  // a read that starts later passes the file through
  stream.Read(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "YZ\r");
  stream.SeekI(0);
  stream.Read(buf, 12);
  EXPECT_EQ(stream.LastRead(), 12u);
  // All 12 bytes are used up, so one more read delivers nothing and sets the end-of-file state.
  stream.Read(buf, 1);
  EXPECT_EQ(stream.LastRead(), 0u);
  EXPECT_TRUE(stream.Eof());
}

TEST_F(AegFiles, MissingFileStartsInReadError) {
  qelPngToAegStreamer stream(wx("none.aeg"));
  EXPECT_FALSE(stream.IsOk());
  EXPECT_EQ(stream.GetLastError(), wxSTREAM_READ_ERROR);
  qelBitmap b(wx("none.aeg"), wxBITMAP_TYPE_ANY);
  EXPECT_FALSE(b.isUsable());
}

TEST_F(AegFiles, EncoderRoundTripIsExact) {
  qelBitmap face = sampleFace();
  ASSERT_TRUE(qelWriteAegFile(face, wx("face.aeg")));
  std::string bytes = qelTestReadFile(path("face.aeg"));
  // A PNG begins with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The
  // header's data starts at 16: width at 16, height at 20, bit depth at 24, colour type at 25.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "AEG");
  EXPECT_EQ(uint8_t(bytes[24]), 8);  // bit depth
  EXPECT_EQ(uint8_t(bytes[25]), 6);  // true colour with alpha
  qelBitmap loaded(wx("face.aeg"), wxBITMAP_TYPE_ANY);
  ASSERT_TRUE(loaded.isUsable());
  EXPECT_EQ(bytesOf(loaded), bytesOf(face));
}

TEST_F(AegFiles, OpaqueImagesAreStillWrittenWithAlpha) {
  qelBitmap opaque = solid(4, 4, {1, 2, 3, 255});
  ASSERT_TRUE(qelWriteAegFile(opaque, wx("o.aeg")));
  EXPECT_EQ(uint8_t(qelTestReadFile(path("o.aeg"))[25]), 6);
  EXPECT_EQ(bytesOf(qelBitmap(wx("o.aeg"), wxBITMAP_TYPE_ANY)), bytesOf(opaque));
  // A bitmap without pixels cannot be encoded, and the writer reports that by returning false.
  qelBitmap failed(0, 0);
  EXPECT_FALSE(qelWriteAegFile(failed, wx("f.aeg")));
}

TEST_F(AegFiles, ExtensionDecidesTheForm) {
  qelBitmap face = sampleFace();
  // The upper-case extension selects the skin form too, so the comparison is independent of letter
  // case.
  ASSERT_TRUE(qelWriteAegFile(face, wx("knob.AEG")));
  EXPECT_EQ(bytesOf(qelBitmap(wx("knob.AEG"), wxBITMAP_TYPE_ANY)), bytesOf(face));

  // The stored form under a .png name is no PNG.
  qelTestWriteFile(path("knob.aeg.png"), qelTestReadFile(path("knob.AEG")));
  EXPECT_FALSE(qelBitmap(wx("knob.aeg.png"), wxBITMAP_TYPE_ANY).isUsable());

  // A plain PNG named .aeg decodes, and its pixels go through the transform.
  ASSERT_TRUE(face.toImage().SaveFile(wx("plain.aeg"), wxBITMAP_TYPE_PNG));
  qelBitmap plain(wx("plain.aeg"), wxBITMAP_TYPE_ANY);
  ASSERT_TRUE(plain.isUsable());
  // Loading applies the masks by XOR, so a plain PNG comes out with blue, green and red changed
  // and alpha as it was. Files from the encoder were masked before saving, and the second XOR
  // cancels the first.
  Px want = at(face, 2, 1);
  want[0] ^= QEL_AEG_MASK_BLUE;
  want[1] ^= QEL_AEG_MASK_GREEN;
  want[2] ^= QEL_AEG_MASK_RED;
  EXPECT_EQ(at(plain, 2, 1), want);

  // A path that is just "aeg" is read in the skin form as well.
  qelTestWriteFile(path("aeg"), qelTestReadFile(path("knob.AEG")));
  // The bare name works only as a relative path, so the test moves into the data directory for the
  // load. It goes back before comparing, because the working directory is shared by the whole
  // process.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  qelBitmap bare(wxString("aeg"), wxBITMAP_TYPE_ANY);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(bytesOf(bare), bytesOf(face));
}

// One damaged variant: a label, the change made to a good file's bytes, and whether the result
// should still load. The change is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct MalformedRow {
  const char* name;
  std::string (*mutate)(std::string);
  bool loads;
};

// A big-endian word written over four bytes of the file; a file too short for it is
// left as it is. (Through replace: GCC 12 at -O3 takes element writes here for writes
// past a short string's inline buffer.)
std::string setUint32(std::string s, size_t at, uint32_t v) {
  if (s.size() < at + 4) return s;
  char word[4];
  // The shifts are 24, 16, 8 and 0, which puts the highest byte first as PNG stores it.
  for (int i = 0; i < 4; ++i) word[i] = static_cast<char>(v >> (24 - 8 * i));
  s.replace(at, 4, word, 4);
  return s;
}

class AegMalformed : public ::testing::TestWithParam<MalformedRow> {};

TEST_P(AegMalformed, EachInputHasItsOutcome) {
  std::string dir = qelTestDataDir();
  std::string good = dir + "/good.aeg", bad = dir + "/bad.aeg";
  qelBitmap face = sampleFace();
  ASSERT_TRUE(qelWriteAegFile(face, wxString::FromUTF8(good)));
  std::string bytes = qelTestReadFile(good);
  // Confirms that the width really is at offset 16, which the rows that overwrite header fields
  // depend on.
  ASSERT_EQ(bigEndian(bytes, 16), 5u);
  qelTestWriteFile(bad, GetParam().mutate(bytes));
  qelBitmap b(wxString::FromUTF8(bad), wxBITMAP_TYPE_ANY);
  EXPECT_EQ(b.isUsable(), GetParam().loads);
  if (GetParam().loads) EXPECT_EQ(bytesOf(b), bytesOf(face));
  else EXPECT_EQ(b.m_iWidth, 0);
}

// Offsets follow the PNG header: chunk length at 8, chunk type at 12, width at 16, height at 20.
// Changing the three signature letters does no harm, as the stream replaces them when reading. The
// scrambled row starts at 41, past the length and type of the chunk after the header, and spares
// the 12-byte end chunk, so the damage is in the contents and not in the framing. The row names
// become test names and must be unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Rows, AegMalformed,
    ::testing::Values(
        MalformedRow{"intact", [](std::string s) { return s; }, true},
        MalformedRow{"other_tag", [](std::string s) { s[1] = 'q'; s[2] = 0; s[3] = '\xff'; return s; }, true},
        MalformedRow{"empty", [](std::string) { return std::string(); }, false},
        MalformedRow{"three_bytes", [](std::string s) { return s.substr(0, 3); }, false},
        MalformedRow{"signature_only", [](std::string s) { return s.substr(0, 8); }, false},
        MalformedRow{"header_cut", [](std::string s) { return s.substr(0, 20); }, false},
        MalformedRow{"after_header", [](std::string s) { return s.substr(0, 33); }, false},
        MalformedRow{"half_file", [](std::string s) { return s.substr(0, s.size() / 2); }, false},
        MalformedRow{"zero_width", [](std::string s) { return setUint32(s, 16, 0); }, false},
        MalformedRow{"huge_size", [](std::string s) { return setUint32(setUint32(s, 16, 100000), 20, 100000); }, false},
        MalformedRow{"width_top_bit", [](std::string s) { return setUint32(s, 16, 0x80000005u); }, false},
        MalformedRow{"header_length_wrong", [](std::string s) { return setUint32(s, 8, 0x7fffffffu); }, false},
        MalformedRow{"not_a_header_chunk", [](std::string s) { s[12] = 'X'; return s; }, false},
        MalformedRow{"data_scrambled", [](std::string s) { for (size_t i = 41; i < s.size() - 12; ++i) s[i] = char(i * 7); return s; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
