/*
 * Makes sure that an image's size and structure are judged from its header bytes before a decoder
 * sees them. Small builders put together PNG, JPEG and icon files byte by byte, whole or broken in
 * one chosen way, and a table runs them through qelCheckImageHeader. Further tests write files to
 * the test data folder and load them through the qelBitmap constructor, which must accept real
 * pictures, refuse huge or shortened ones and log the reason.
 */
#include "gui/skin/qelImageHandlers.h"
#include "gui/skin/qelImageLimits.h"
#include "qelSkinTestUtil.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// PNG and JPEG store numbers with the high byte first, icon files with the low byte first, hence
// the two sets of helpers. The braces build a string of fixed length, so zero bytes are kept.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string le16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Signature and IHDR chunk without its CRC, 29 bytes in all. The chunk length 13 covers width,
// height and five further bytes. Callers that go on with more chunks must add four CRC bytes
// first, or every later chunk would lie four bytes off.
std::string png(uint32_t w, uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(5, '\0');
}
// A chunk with a dummy CRC: the header walk checks where chunks lie, not their sums.
std::string chunk(const char* type, const std::string& data) { return be32(uint32_t(data.size())) + type + data + "crc!"; }
// A whole file: header, one data chunk, the end chunk.
std::string pngFile(uint32_t w, uint32_t h) {
  return png(w, h) + "crc!" + chunk("IDAT", "xyz") + chunk("IEND", "");
}

// A JPEG start: SOI and a JFIF segment, then whatever the row adds.
std::string jpegStart() {
  // The segment length 16 counts its own two bytes and the 14 that follow. Explicit string lengths
  // are needed because the data contains zero bytes. The whole start is 20 bytes long, which the
  // row that cuts a frame relies on.
  return std::string("\xFF\xD8\xFF\xE0", 4) + be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
}
// A frame header stores the height before the width. Its length 17 is made up of 2 length bytes, 1
// for the sample precision, 4 for the size, 1 for the component count and 3 x 3 for the
// components.
std::string frame(uint8_t marker, uint32_t w, uint32_t h) {
  return std::string("\xFF", 1) + static_cast<char>(marker) + be16(17) + '\x08' + be16(h) + be16(w) + '\x03' +
         std::string(9, '\x11');
}

// An icon file whose entries hold the given image headers, one after another.
std::string ico(const std::vector<std::string>& images) {
  std::string dir = le16(0) + le16(1) + le16(static_cast<uint32_t>(images.size()));
  // Image data starts after the 6 byte header and 16 bytes for each entry, so at 22 for one image
  // and at 54 for three.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  std::string data;
  for (const std::string& image : images) {
    // Every entry claims 16 x 16, whatever the image really holds. A check that trusted the
    // directory would miss the 20000 x 40000 bitmap; the size has to come from the image's own
    // header.
    dir += std::string("\x10\x10\0\0", 4) + le16(1) + le16(32) + le32(static_cast<uint32_t>(image.size())) +
           le32(offset);
    offset += static_cast<uint32_t>(image.size());
    data += image;
  }
  return dir + data;
}
// A 40 byte bitmap header. A negative height marks rows stored from the top down, so -32 must be
// reported as 32. In an icon the height covers picture and mask together, and the table expects it
// as stored, not halved.
std::string dib(int32_t w, int32_t h) {
  return le32(40) + le32(static_cast<uint32_t>(w)) + le32(static_cast<uint32_t>(h)) + le16(1) + le16(32) +
         std::string(24, '\0');
}

// The size is compared for Fits and TooLarge alone; in the other rows the zeros are placeholders.
struct HeaderRow {
  const char* name;
  std::string bytes;
  qelImageCheck check;
  uint32_t width, height;
};
// googletest finds this by argument lookup; without it a failing row would be printed as raw
// object bytes.
void PrintTo(const HeaderRow& row, std::ostream* os) { *os << row.name; }

class ImageHeader : public ::testing::TestWithParam<HeaderRow> {};

TEST_P(ImageHeader, IsMeasuredBeforeDecoding) {
  const HeaderRow& row = GetParam();
  wxMemoryInputStream stream(row.bytes.data(), row.bytes.size());
  uint32_t w = 0, h = 0;
  EXPECT_EQ(qelCheckImageHeader(stream, &w, &h), row.check);
  if (row.check == qelImageCheck::Fits || row.check == qelImageCheck::TooLarge) {
    EXPECT_EQ(w, row.width);
    EXPECT_EQ(h, row.height);
  }
  EXPECT_EQ(stream.TellI(), 0);  // the decoder starts at the beginning
  // Rows that end early make the check read up to the end of the stream, so its error state has to
  // be cleared as well as its position.
  EXPECT_TRUE(stream.IsOk());
}

// Size is judged before structure: 29 header bytes are Malformed at 5 x 7 but TooLarge at 70000 x
// 70000. A zero side counts as TooLarge too. Marker C4 carries tables, not a frame, and must be
// skipped. In the fill row the last FF of the run introduces the marker, so the frame drops its
// own. Cutting the JPEG at 26 bytes leaves one byte of the height; cutting the icon at 30 leaves 8
// bytes of its bitmap header. One huge image condemns a whole icon.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageHeader,
    ::testing::Values(
        HeaderRow{"png", pngFile(5, 7), qelImageCheck::Fits, 5, 7},
        HeaderRow{"pngWithAncillaryChunks",
                  png(5, 7) + "crc!" + chunk("tEXt", "a=b") + chunk("IDAT", "x") + chunk("IDAT", "y") +
                      chunk("IEND", ""),
                  qelImageCheck::Fits, 5, 7},
        HeaderRow{"pngHeaderOnly", png(5, 7), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"pngNoEnd", png(5, 7) + "crc!" + chunk("IDAT", "xyz"), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"pngNoImageData", png(5, 7) + "crc!" + chunk("IEND", ""), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"pngDataBeyondTheEnd", png(5, 7) + "crc!" + be32(60000) + "IDAT" + "xyz", qelImageCheck::Malformed,
                  0, 0},
        HeaderRow{"pngCutInTheEndChunk", pngFile(5, 7).substr(0, pngFile(5, 7).size() - 2), qelImageCheck::Malformed,
                  0, 0},
        HeaderRow{"pngNegativeLength", png(5, 7) + "crc!" + be32(0x80000000u) + "IDAT", qelImageCheck::Malformed, 0, 0},
        HeaderRow{"pngHuge", png(70000, 70000), qelImageCheck::TooLarge, 70000, 70000},
        HeaderRow{"pngZeroWidth", png(0, 7), qelImageCheck::TooLarge, 0, 7},
        HeaderRow{"pngCut", png(5, 7).substr(0, 20), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"jpeg", jpegStart() + frame(0xC0, 640, 480), qelImageCheck::Fits, 640, 480},
        HeaderRow{"jpegHuge", jpegStart() + frame(0xC0, 20000, 20000), qelImageCheck::TooLarge, 20000, 20000},
        HeaderRow{"jpegProgressiveHuge", jpegStart() + frame(0xC2, 30000, 30000), qelImageCheck::TooLarge, 30000,
                  30000},
        HeaderRow{"jpegZeroHeight", jpegStart() + frame(0xC0, 64, 0), qelImageCheck::TooLarge, 64, 0},
        HeaderRow{"jpegTablesFirst",
                  jpegStart() + std::string("\xFF\xC4", 2) + be16(5) + "abc" + frame(0xC1, 20000, 20000),
                  qelImageCheck::TooLarge, 20000, 20000},
        HeaderRow{"jpegFillAndJunkBeforeFrame",
                  jpegStart() + std::string("junk\xFF\x00\xFF\xFF\xFF", 9) + frame(0xC0, 20000, 20000).substr(1),
                  qelImageCheck::TooLarge, 20000, 20000},
        HeaderRow{"jpegScanBeforeFrame", jpegStart() + std::string("\xFF\xDA", 2) + be16(8) + "123456",
                  qelImageCheck::Malformed, 0, 0},
        HeaderRow{"jpegNoFrame", jpegStart(), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"jpegSegmentLengthTooSmall", jpegStart() + std::string("\xFF\xE1", 2) + be16(1),
                  qelImageCheck::Malformed, 0, 0},
        HeaderRow{"jpegFrameCut", (jpegStart() + frame(0xC0, 20000, 20000)).substr(0, 26), qelImageCheck::Malformed,
                  0, 0},
        HeaderRow{"jpegSegmentBeyondTheEnd", jpegStart() + std::string("\xFF\xE1", 2) + be16(60000) + "x",
                  qelImageCheck::Malformed, 0, 0},
        HeaderRow{"icoBitmap", ico({dib(16, 32)}), qelImageCheck::Fits, 16, 32},
        HeaderRow{"icoTopDownBitmap", ico({dib(16, -32)}), qelImageCheck::Fits, 16, 32},
        HeaderRow{"icoHugeBitmap", ico({dib(20000, 40000)}), qelImageCheck::TooLarge, 20000, 40000},
        HeaderRow{"icoLargestOfSeveral", ico({dib(16, 32), dib(48, 96), dib(32, 64)}), qelImageCheck::Fits, 48, 96},
        HeaderRow{"icoOneHugeAmongSmall", ico({dib(16, 32), dib(20000, 20000)}), qelImageCheck::TooLarge, 20000,
                  20000},
        HeaderRow{"icoHugePng", ico({png(70000, 70000)}), qelImageCheck::TooLarge, 70000, 70000},
        HeaderRow{"icoNoImages", ico({}), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"icoOffsetBeyondTheEnd", ico({dib(16, 32)}).substr(0, 30), qelImageCheck::Malformed, 0, 0},
        HeaderRow{"text", std::string("not an image at all"), qelImageCheck::Unknown, 0, 0},
        HeaderRow{"empty", std::string(), qelImageCheck::Unknown, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

std::string saved(const std::string& name, wxBitmapType type) {
  qelEnsureImageHandlers();
  // The icon handler is added only when none is registered, as this helper runs once for each
  // format; wxImage takes ownership of it.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
  const std::string path = qelTestDataDir() + "/" + name;
  EXPECT_TRUE(solid(16, 16, {10, 200, 30, 255}).toImage().SaveFile(wxString::FromUTF8(path), type));
  return path;
}

TEST(ImageFiles, RealJpegAndIconLoadAndTheirHugeFormsAreRefused) {
  const std::pair<const char*, wxBitmapType> files[] = {{"face.jpg", wxBITMAP_TYPE_JPEG},
                                                        {"face.ico", wxBITMAP_TYPE_ICO}};
  for (const auto& [name, type] : files) {
    SCOPED_TRACE(name);
    const std::string path = saved(name, type);
    qelBitmap loaded(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    ASSERT_TRUE(loaded.isUsable());
    // Size alone is compared, since JPEG does not keep exact colours.
    EXPECT_EQ(loaded.m_iWidth, 16);
    EXPECT_EQ(loaded.m_iHeight, 16);
  }
  // A few hundred bytes claiming 20000 x 20000 pixels allocate nothing.
  qelTestLogRecorder log;
  const std::string jpeg = qelTestDataDir() + "/huge.jpg";
  qelTestWriteFile(jpeg, jpegStart() + frame(0xC0, 20000, 20000) + std::string("\xFF\xD9", 2));
  EXPECT_FALSE(qelBitmap(wxString::FromUTF8(jpeg), wxBITMAP_TYPE_ANY).isUsable());
  EXPECT_TRUE(log.hasMessage("JPEG image of 20000 x 20000 pixels exceeds the size limit", QEL_LOG_ERROR));
  const std::string icon = qelTestDataDir() + "/huge.ico";
  // The logged height is the stored 40000, picture and mask together.
  qelTestWriteFile(icon, ico({dib(20000, 40000)}));
  EXPECT_FALSE(qelBitmap(wxString::FromUTF8(icon), wxBITMAP_TYPE_ANY).isUsable());
  EXPECT_TRUE(log.hasMessage("ICO image of 20000 x 40000 pixels exceeds the size limit", QEL_LOG_ERROR));
}

// A real picture cut short once made the decoder run on stale buffers for minutes;
// now both file forms are refused before decoding, whatever part survives.
TEST(ImageFiles, PngAndAegFilesCutShortAreRefusedBeforeDecoding) {
  qelEnsureImageHandlers();
  const std::string whole = qelTestDataDir() + "/whole.png";
  ASSERT_TRUE(solid(1500, 1500, {10, 200, 30, 255}).toImage().SaveFile(wxString::FromUTF8(whole), wxBITMAP_TYPE_PNG));
  const std::string bytes = qelTestReadFile(whole);
  // Proves that the uncut picture loads, so the refusals below come from the cut.
  ASSERT_TRUE(qelBitmap(wxString::FromUTF8(whole), wxBITMAP_TYPE_ANY).isUsable());
  std::string aeg = bytes;
  // The AEG form differs from the PNG in bytes 1 to 3 of the signature and is otherwise the same.
  aeg.replace(1, 3, "AEG");
  // The last cut removes a single byte from the CRC of the end chunk: the picture data is
  // complete, yet the file must be refused. A new recorder in each round keeps an earlier message
  // from satisfying a later check.
  for (size_t cut : {size_t{132}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    qelTestLogRecorder log;
    const std::string png = qelTestDataDir() + "/cut.png", shortAeg = qelTestDataDir() + "/cut.aeg";
    qelTestWriteFile(png, bytes.substr(0, cut));
    qelTestWriteFile(shortAeg, aeg.substr(0, cut));
    EXPECT_FALSE(qelBitmap(wxString::FromUTF8(png), wxBITMAP_TYPE_ANY).isUsable());
    EXPECT_FALSE(qelBitmap(wxString::FromUTF8(shortAeg), wxBITMAP_TYPE_ANY).isUsable());
    EXPECT_TRUE(log.hasMessage("PNG image is damaged or cut short", QEL_LOG_ERROR));
  }
}

}  // namespace
