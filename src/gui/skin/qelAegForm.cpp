/*
 * Converts a bitmap to a tagged PNG in memory and writes it to disk in one atomic step. The colour
 * bytes go through an XOR that is its own inverse: a blue byte 0x10 becomes 0x4a and, on a second
 * pass, 0x10 again.
 */
#include "gui/skin/qelAegForm.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>
#include <vector>

#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "gui/skin/qelPixelMath.h"

void qelAegTransform(qelBitmap& bitmap) {
  if (!bitmap.isUsable()) return;
  for (int y = 0; y < bitmap.m_iHeight; ++y) {
    uint8_t* p = bitmap.row(y);
    for (int x = 0; x < bitmap.m_iWidth; ++x, p += 4) {
      p[QEL_PX_BLUE] ^= QEL_AEG_MASK_BLUE;
      p[QEL_PX_GREEN] ^= QEL_AEG_MASK_GREEN;
      p[QEL_PX_RED] ^= QEL_AEG_MASK_RED;
    }
  }
}

bool qelWriteAegFile(const qelBitmap& bitmap, const wxString& path) {
  // A default bitmap counts as usable yet reports 0 x 0, so the size is checked as well.
  if (!bitmap.isUsable() || bitmap.m_iWidth <= 0 || bitmap.m_iHeight <= 0) return false;
  qelEnsureImageHandlers();
  // The transform works in place, so it runs on a copy and the caller's bitmap stays unchanged.
  qelBitmap stored(bitmap);
  qelAegTransform(stored);
  wxImage image = stored.toImage();
  // Always true colour with alpha, 8 bits, so the loader keeps every alpha byte.
  image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
  image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
  wxMemoryOutputStream out;
  {
    wxLogNull quiet;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return false;
  }
  std::vector<uint8_t> bytes(out.GetSize());
  // A PNG signature is 8 bytes long; the check also keeps the tag copy below within the buffer.
  if (bytes.size() < 8) return false;
  out.CopyTo(bytes.data(), bytes.size());
  std::memcpy(bytes.data() + 1, QEL_AEG_TAG, sizeof QEL_AEG_TAG);

  const std::string target = path.utf8_string();
  if (!qelAtomicFile::writeWhole(target, bytes.data(), bytes.size())) {
    QEL_LOG(QEL_LOG_ERROR, "Could not write %s", target.c_str());
    return false;
  }
  return true;
}
