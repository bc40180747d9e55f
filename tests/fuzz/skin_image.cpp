// Skin images (PNG, JPEG, ICO and the ".aeg" form) decoded into bitmaps: any bytes
// decode or are refused, and a decoded bitmap holds every pixel it claims.
#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "support/qelFuzzTarget.h"

#include <wx/init.h>
#include <wx/mstream.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr wxBitmapType kStreamTypes[] = {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_ICO};

wxImage sampleImage(bool alpha) {
  wxImage image(5, 3);
  if (alpha) image.InitAlpha();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      image.SetRGB(x, y, static_cast<unsigned char>(50 * x), static_cast<unsigned char>(80 * y),
                   static_cast<unsigned char>(x * y * 17 + 3));
      if (alpha) image.SetAlpha(x, y, static_cast<unsigned char>(60 * x));
    }
  return image;
}

std::string encoded(const wxImage& image, wxBitmapType type) {
  wxMemoryOutputStream out;
  image.SaveFile(out, type);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::string aegFile() {
  const std::string path = qelFuzzTempDir() + "/seed.aeg";
  qelBitmap face(sampleImage(true));
  qelWriteAegFile(face, wxString::FromUTF8(path));
  std::string bytes = qelFuzzReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

// A JPEG whose frame header claims width x height (the first SOF0 marker rewritten).
std::string jpegClaiming(int width, int height) {
  std::string bytes = encoded(sampleImage(false), wxBITMAP_TYPE_JPEG);
  const size_t sof = bytes.find("\xFF\xC0");
  if (sof == std::string::npos || sof + 9 > bytes.size()) return bytes;
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

// A large, well-compressed picture cut inside its image data: the decoder must never
// be reached with chunks that run past the end.
std::string pngCutShort() {
  wxImage image(1200, 1200);
  return encoded(image, wxBITMAP_TYPE_PNG).substr(0, 132);
}

void touchPixels(const qelBitmap& bitmap) {
  uint8_t r, g, b, a;
  volatile unsigned sum = 0;
  for (int y = 0; y < bitmap.m_iHeight; ++y)
    for (int x = 0; x < bitmap.m_iWidth; ++x) {
      QEL_FUZZ_CHECK(bitmap.getPixel(x, y, r, g, b, a));
      sum = sum + r + g + b + a;
    }
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  return {
      encoded(sampleImage(true), wxBITMAP_TYPE_PNG),
      encoded(sampleImage(false), wxBITMAP_TYPE_PNG),
      encoded(sampleImage(false), wxBITMAP_TYPE_JPEG),
      encoded(sampleImage(false), wxBITMAP_TYPE_ICO),
      aegFile(),
      jpegClaiming(20000, 20000),
      pngCutShort(),
  };
}

void qelFuzzSetUp() {
  static wxInitializer wx;
  qelEnsureImageHandlers();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (wxBitmapType type : kStreamTypes) {
    wxMemoryInputStream stream(data, size);
    qelBitmap bitmap(stream, type);
    if (bitmap.isUsable()) touchPixels(bitmap);
  }
  qelBitmap aeg(wxString::FromUTF8(qelFuzzWriteFile("fuzz.aeg", data, size)), wxBITMAP_TYPE_PNG);
  if (aeg.isUsable()) touchPixels(aeg);
  return 0;
}
