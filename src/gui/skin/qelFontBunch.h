#pragma once

// Fonts of one face by pixel height, regular and bold, made on first request.
// A face the system lacks (the Windows faces skins may name) gives way to the
// default GUI font; fonts are always made at the requested pixel height.

#include <wx/font.h>
#include <wx/string.h>

#include <memory>

class qelFontBunch {
 public:
  static constexpr int kHeights = 128;

  explicit qelFontBunch(const wxString& faceName);
  virtual ~qelFontBunch();
  qelFontBunch(const qelFontBunch&) = delete;
  qelFontBunch& operator=(const qelFontBunch&) = delete;

  void setFaceName(const wxString& faceName);
  // The font of that pixel height (clamped to 1..127); owned by the bunch.
  wxFont* getFont(int height, bool bold);

  const wxString& faceName() const { return m_faceName; }
  int family() const { return m_iFamily; }
  int style() const { return m_iStyle; }
  int weight() const { return m_iWeight; }

 private:
  std::unique_ptr<wxFont> m_fonts[kHeights][2];  // per pixel height, regular and bold
  int m_iFamily = wxFONTFAMILY_DEFAULT;
  int m_iStyle = wxFONTSTYLE_NORMAL;
  int m_iWeight = wxFONTWEIGHT_LIGHT;
  wxString m_faceName;
};
