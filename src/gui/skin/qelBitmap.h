#pragma once

// The one image type of the skinned interface: a 32-bit store of straight
// (not premultiplied) pixels in the byte order blue, green, red, alpha, rows a
// positive stride apart from the top row. The store is the program's own and
// is handed to the GUI library only when the bitmap is drawn, so every pixel
// operation runs and tests without a display.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct qelGlyphAtlas;

class qelBitmap {
 public:
  int m_iWidth = 0;          // width in pixels; 0 when construction failed
  int m_iHeight = 0;         // height in pixels; 0 when construction failed
  wxColour m_textColour;     // colour of drawText
  int m_iTextSize = 11;      // text height in pixels for drawText and getTextExtent
  bool m_bTextBold = false;  // bold text for drawText and getTextExtent

  // May allocate: every constructor creates the pixel store.
  qelBitmap(int width, int height);
  qelBitmap();
  qelBitmap(const qelBitmap& source);
  explicit qelBitmap(std::shared_ptr<qelBitmap> source);
  explicit qelBitmap(const wxImage& image);
  // Reads an image file (".aeg" paths take the skin-image form); touches files.
  qelBitmap(const wxString& path, wxBitmapType type);
  qelBitmap(wxInputStream& stream, wxBitmapType type);
  qelBitmap& operator=(const qelBitmap&) = delete;
  virtual ~qelBitmap();

  // Usable: the store exists (it may still report 0 x 0, as a default bitmap does).
  bool isUsable() const { return !m_pixels.empty(); }
  bool copyFrom(const qelBitmap* source);
  int getBitsPerPixel() const { return 32; }
  void ensurePixelAccess();
  void loadFromImage(const wxImage& image);
  void create(int width, int height);
  static qelBitmap* clone(const qelBitmap* source);
  wxImage toImage() const;
  // The bitmap as the screen shows it: opaque, the alpha bytes left out.
  wxBitmap toWxBitmap() const;
  // Takes the colour bytes of a drawn native bitmap of the same size back into the store.
  bool takeColoursFrom(const wxBitmap& drawn);

  // Checked pixel access; false (and nothing touched) outside the bitmap.
  bool getPixel(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
  bool setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
  bool addToPixel(int x, int y, const wxColour& colour, float factor);
  void setPixelColour(int x, int y, const wxColour& colour);

  // Shared skin images, loaded once per path (compared without case).
  static qelBitmap* getShared(const wxString& path);
  static void releaseShared(qelBitmap* bitmap);

  // Text through glyph atlases.
  static qelGlyphAtlas* getGlyphAtlas(int size, bool bold);
  void getTextExtent(const wxString& text, int* width, int* height) const;
  void drawText(const wxString& text, int x, int y, float opacity);
  void makeAlphaMask();
  bool drawMaskRect(const qelBitmap* mask, wxColour colour, int x, int y, int width, int height,
                    int sourceX, int sourceY, float opacity);

  // Colour shift, relief and tint.
  void shiftHsl(float hueShift, float saturationShift, float valueShift, float intensity);
  bool invert();
  void makeRelief(float saturationFactor, float contrast);
  void applyRelief(const qelBitmap* relief);
  void tintRect(wxColour colour, int left, int top, int right, int bottom, float factor);

  // Compositing; this bitmap is the destination.
  bool drawBitmap(const qelBitmap* source, int x, int y, float opacity);
  bool drawBitmapRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                      int sourceY, float opacity);
  bool drawSharedBitmap(std::shared_ptr<qelBitmap> source, int x, int y, float opacity);
  bool drawCrossfade(const qelBitmap* first, const qelBitmap* second, float t, int x, int y,
                     int width, int height, int sourceX, int sourceY, float opacity);
  bool drawCrossfadeRect(const qelBitmap* first, const qelBitmap* second, float t, int x, int y,
                         int width, int height, int firstX, int firstY, int secondX, int secondY,
                         float opacity);
  bool addCrossfade(const qelBitmap* first, const qelBitmap* second, float t, int x, int y,
                    int width, int height, int sourceX, int sourceY, float opacity);
  bool addBitmap(const qelBitmap* source, int x, int y, float opacity);
  bool addBitmapRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                     int sourceY, float opacity);

  // Pixel operations.
  void fill(wxColour colour, bool opaque);
  void clear();
  void scaleAlpha(float factor);
  int setAlpha(float factor);
  bool boxBlur(const qelBitmap* source, int size);
  bool scaleAverageFrom(const qelBitmap* source);
  bool scaleNearestFrom(const qelBitmap* source, float scale);
  bool scaleNearestRotatedFrom(const qelBitmap* source, float scale);
  void desaturate(float amount);
  void shadeEdges(int n, float topLeft, float bottomRight);
  void flattenOnto(wxColour background);
  void shiftColumns(int n);

  // Drawing primitives.
  void drawLine(float x0, float y0, float x1, float y1, wxColour colour, float opacity);
  void drawPolyline(int count, const float* points, wxColour colour, float opacity, int offsetX,
                    int offsetY);
  void drawBorder(wxColour colour);
  void fillRect(wxColour colour, int left, int top, int right, int bottom, int clipLeft,
                int clipTop, int clipRight, int clipBottom);
  void drawBevelFrame(const wxRect& rect, wxColour colour, bool inverted);
  void drawFrame(const wxRect& rect, wxColour colour);
  void shadeBevel(const wxRect& rect, int amount);
  void fillCornerFade(wxColour colour);
  wxColour averageColour(int x, int y, int radius) const;
  void drawVerticalSpan(wxColour colour, int x, float a, float b, float c, float d);
  void plotPoint(float x, float y, float red, float green, float blue, float opacity);

  // Geometric operations.
  bool pasteBitmap(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                   int sourceY);
  bool pasteAt(const qelBitmap* source, int x, int y, int width, int height);
  bool copyRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                int sourceY);
  bool mixRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
               int sourceY, float t);
  bool addReliefAt(const qelBitmap* relief, int x, int y);
  bool scaleUp2x(const qelBitmap* source);
  bool scaleUp2x(std::shared_ptr<qelBitmap> source);
  bool scaleDown2x(const qelBitmap* source);
  bool scaleDown2x(std::shared_ptr<qelBitmap> source);
  bool scaleDown2xMaxAlpha(const qelBitmap* source);
  void scaleChannels(float red, float green, float blue, float alpha);
  void unpremultiply();
  bool drawRotated(std::shared_ptr<qelBitmap> source, std::shared_ptr<qelBitmap> overlay,
                   std::shared_ptr<qelBitmap> shadow, float angle, float opacity);
  bool drawRotated(const qelBitmap* source, const qelBitmap* overlay, const qelBitmap* shadow,
                   float angle, float opacity);
  bool drawRotatedSingle(const qelBitmap* source, float angle, float opacity);

  // Row access for the pixel loops; callers keep y inside the store.
  uint8_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_iStride; }
  const uint8_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_iStride; }
  int stride() const { return m_iStride; }

 private:
  bool allocate(int width, int height);
  void createStore(int width, int height);
  void release();
  void setTextDefaults();
  void loadAeg(const wxString& path);
  bool decode(wxInputStream& stream, wxBitmapType type, wxImage& image);
  bool rotateInto(const qelBitmap* source, const qelBitmap* overlay, const qelBitmap* shadow,
                  float angle, float opacity);
  uint8_t* pixel(int x, int y) { return row(y) + 4 * static_cast<size_t>(x); }
  const uint8_t* pixel(int x, int y) const { return row(y) + 4 * static_cast<size_t>(x); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }

  std::vector<uint8_t> m_pixels;  // the pixel store; empty when the bitmap is not usable
  int m_iStride = 0;              // bytes from one row to the next
};
