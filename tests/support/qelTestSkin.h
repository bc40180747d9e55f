#pragma once

// A tiny generated skin for tests that build windows: what the framework asks for
// (the empty panel, the face's context menu, the two filler images) and backgrounds
// for the test modules. Tests never depend on the shipped skin. Needs the GUI library.

#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>

inline void qelWriteTestImage(const std::string& path, int width, int height, unsigned char grey) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), grey, grey, grey);
  const bool png = path.size() > 4 && path.substr(path.size() - 4) == ".png";
  image.SaveFile(wxString::FromUTF8(path), png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
}

// The skin the tests build against: what the framework asks for, nothing more.
inline void qelWriteTestSkin(const std::string& dataDir) {
  const std::string skins = dataDir + "/skins";
  std::filesystem::create_directories(skins);
  std::ofstream(skins + "/TessaronUlmar.xrc")
      << "<?xml version=\"1.0\"?>\n<resource version=\"2.5.3.0\">\n"
         " <object class=\"wxPanel\" name=\"IDS_EMPTYPANEL\"><size>750,64</size></object>\n"
         " <object class=\"wxMenu\" name=\"IDS_POPUP_ON_MODULE_FACE\">\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_INSERT_MODULE_BEFORE\"><label>Insert before</label></object>\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_INSERT_MODULE_AFTER\"><label>Insert after</label></object>\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_DELETE_MODULE\"><label>Delete</label></object>\n"
         "  <object class=\"separator\"/>\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_FORCE_MONO\"><label>Mono</label><checkable>1</checkable></object>\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_FORCE_STEREO\"><label>Stereo</label><checkable>1</checkable>"
         "</object>\n"
         "  <object class=\"wxMenuItem\" name=\"IDS_TWEAK\"><label>Tweak</label></object>\n"
         " </object>\n"
         "</resource>\n";
  qelWriteTestImage(skins + "/chainHeader_background.jpg", 750, 64, 60);
  qelWriteTestImage(skins + "/empty_above.jpg", 750, 64, 40);
  qelWriteTestImage(skins + "/empty_below.jpg", 750, 64, 20);
  qelWriteTestImage(skins + "/test_gain_background.jpg", 750, 128, 90);
  qelWriteTestImage(skins + "/test_amp_background.jpg", 750, 192, 120);
}
