/*
 * Manages the pixel store of a bitmap and converts it to and from the wxWidgets image types.
 * Creation goes through allocate, which empties the bitmap first; the callers set width and height
 * only after it succeeds, so a failure leaves 0 x 0. The store holds blue, green, red, alpha,
 * while wxImage keeps red, green, blue and a separate alpha plane, so each conversion reorders the
 * bytes.
 */
#include "gui/skin/qelBitmap.h"

#include <cstring>
#include <new>

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/skin/qelImageLimits.h"

// Fills the new store with zeros, which is transparent black. Width and height stay 0 on success
// too; the caller must set them.
bool qelBitmap::allocate(int width, int height) {
  release();
  if (!qelImageSizeFits(width, height)) return false;
  try {
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  } catch (const std::bad_alloc&) {
    m_pixels.clear();
    return false;
  }
  m_iStride = 4 * width;
  return true;
}

void qelBitmap::release() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(m_pixels);
  m_iStride = 0;
  m_iWidth = m_iHeight = 0;
}

void qelBitmap::setTextDefaults() {
  m_textColour = wxColour(0, 0, 0);
  m_iTextSize = 11;
  m_bTextBold = false;
}

// Only resets the text settings, so create and loadFromImage also return text colour, size and
// weight to their defaults.
void qelBitmap::ensurePixelAccess() { setTextDefaults(); }

qelBitmap::qelBitmap(int width, int height) {
  setTextDefaults();
  createStore(width, height);
}

void qelBitmap::create(int width, int height) {
  QEL_SCOPE("qelBitmap::create");
  createStore(width, height);
}

void qelBitmap::createStore(int width, int height) {
  if (allocate(width, height)) {
    m_iWidth = width;
    m_iHeight = height;
    ensurePixelAccess();
  } else {
    QEL_LOG(QEL_LOG_ERROR, "Could not create bitmap with size %d x %d", width, height);
  }
}

qelBitmap::qelBitmap() {
  QEL_SCOPE("qelBitmap::qelBitmap");
  setTextDefaults();
  // A usable 1 x 1 store that reports no pixel, so every operation on it changes nothing.
  allocate(1, 1);
  ensurePixelAccess();
}

// Copies size and pixels into a separate store; the text settings are not taken over but start at
// their defaults.
qelBitmap::qelBitmap(const qelBitmap& source) {
  setTextDefaults();
  if (allocate(source.m_iWidth, source.m_iHeight)) {
    m_iWidth = source.m_iWidth;
    m_iHeight = source.m_iHeight;
    ensurePixelAccess();
    copyFrom(&source);
  }
}

// Makes a deep copy and does not keep the shared pointer. A null source leaves the bitmap
// unusable.
qelBitmap::qelBitmap(std::shared_ptr<qelBitmap> source) {
  setTextDefaults();
  if (source && allocate(source->m_iWidth, source->m_iHeight)) {
    m_iWidth = source->m_iWidth;
    m_iHeight = source->m_iHeight;
    ensurePixelAccess();
    copyFrom(source.get());
  }
}

qelBitmap::qelBitmap(const wxImage& image) {
  QEL_SCOPE("qelBitmap::qelBitmap");
  setTextDefaults();
  loadFromImage(image);
}

qelBitmap::~qelBitmap() = default;

void qelBitmap::loadFromImage(const wxImage& image) {
  release();
  // The old pixels are already gone here, so an invalid image leaves the bitmap empty.
  if (!image.IsOk()) return;
  int w = image.GetWidth(), h = image.GetHeight();
  if (!allocate(w, h)) return;
  m_iWidth = w;
  m_iHeight = h;
  ensurePixelAccess();
  const unsigned char* rgb = image.GetData();
  // An alpha channel takes precedence over a mask. Without one, pixels in the mask colour get
  // alpha 0 and the others 255.
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  bool masked = image.HasMask();
  unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < w; ++x, p += 4) {
      size_t i = static_cast<size_t>(y) * w + x;
      const unsigned char* s = rgb + 3 * i;
      p[0] = s[2];
      p[1] = s[1];
      p[2] = s[0];
      if (alpha)
        p[3] = alpha[i];
      else
        p[3] = (masked && s[0] == mr && s[1] == mg && s[2] == mb) ? 0 : 255;
    }
  }
}

// Never resizes: both stores must exist and have equal dimensions, otherwise nothing is copied and
// false is returned.
bool qelBitmap::copyFrom(const qelBitmap* source) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth != m_iWidth || source->m_iHeight != m_iHeight) return false;
  for (int y = 0; y < m_iHeight; ++y)
    std::memcpy(row(y), source->row(y), 4 * static_cast<size_t>(m_iWidth));
  return true;
}

// The caller owns the returned bitmap and must delete it.
qelBitmap* qelBitmap::clone(const qelBitmap* source) {
  if (!source) return nullptr;
  auto* copy = new qelBitmap(source->m_iWidth, source->m_iHeight);
  copy->copyFrom(source);
  return copy;
}

wxImage qelBitmap::toImage() const {
  if (!isUsable() || m_iWidth <= 0 || m_iHeight <= 0) return wxImage();
  // The image is not cleared first, because the loop below writes every colour and alpha byte.
  wxImage image(m_iWidth, m_iHeight, false);
  image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int y = 0; y < m_iHeight; ++y) {
    const uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      size_t i = static_cast<size_t>(y) * m_iWidth + x;
      rgb[3 * i] = p[2];
      rgb[3 * i + 1] = p[1];
      rgb[3 * i + 2] = p[0];
      alpha[i] = p[3];
    }
  }
  return image;
}

wxBitmap qelBitmap::toWxBitmap() const {
  if (!isUsable() || m_iWidth <= 0 || m_iHeight <= 0) return wxBitmap();
  wxImage image = toImage();
  image.ClearAlpha();  // the screen shows a skin bitmap opaque
  return wxBitmap(image, 24);
}

// Alpha bytes keep their values, so transparency survives drawing done through a native bitmap.
bool qelBitmap::takeColoursFrom(const wxBitmap& drawn) {
  if (!isUsable() || !drawn.IsOk()) return false;
  if (drawn.GetWidth() != m_iWidth || drawn.GetHeight() != m_iHeight) return false;
  wxImage image = drawn.ConvertToImage();
  // The size is checked again after conversion, since the loop indexes the image data by this
  // bitmap's dimensions.
  if (!image.IsOk() || image.GetWidth() != m_iWidth || image.GetHeight() != m_iHeight) return false;
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* d = row(y);
    for (int x = 0; x < m_iWidth; ++x, d += 4) {
      const unsigned char* s = rgb + 3 * (static_cast<size_t>(y) * m_iWidth + x);
      d[2] = s[0];
      d[1] = s[1];
      d[0] = s[2];
    }
  }
  return true;
}
