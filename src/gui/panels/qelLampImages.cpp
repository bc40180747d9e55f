/*
 * Puts a picture on a lamp control by copying it from bitmaps held per path. show asks picture for
 * the shared bitmap, which is fetched on first use and released in the destructor.
 */
#include "gui/panels/qelLampImages.h"

#include "framework/qelLog.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/skin/qelBitmap.h"

#include <memory>
#include <mutex>
#include <set>

namespace {

bool firstReportOf(const std::string& path) {
  static std::mutex lock;
  // Static, so a missing path is reported once for all panels together; the mutex guards the set.
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> hold(lock);
  return reported.insert(path).second;
}

}  // namespace

qelLampImages::~qelLampImages() {
  for (auto& held : m_held) qelBitmap::releaseShared(held.second);
}

const qelBitmap* qelLampImages::picture(const char* path) {
  for (const auto& held : m_held) {
    if (held.first == path) return held.second;
  }
  qelBitmap* shared = qelBitmap::getShared(qelSkinFilePath(wxString::FromUTF8(path)));
  if (shared != nullptr && (shared->m_iWidth < 1 || shared->m_iHeight < 1)) {
    qelBitmap::releaseShared(shared);
    shared = nullptr;
  }
  if (shared == nullptr && firstReportOf(path)) QEL_LOG(QEL_LOG_WARNING, "Missing lamp image %s", path);
  // A missing picture is stored too, as null, so later refreshes do not try the file again.
  m_held.emplace_back(path, shared);
  return shared;
}

void qelLampImages::show(qelStaticBitmap* lamp, const char* path) {
  if (lamp == nullptr || path == nullptr) return;
  const qelBitmap* source = picture(path);
  lamp->freeBitmaps();
  // The lamp keeps its file name as a picture control does; the pixels come from the cache.
  lamp->m_sSkinPath = wxString::FromUTF8(path);
  lamp->m_iType = 1;
  // The lamp gets its own copy, so its colour modifiers work on that and not on the shared bitmap.
  // A missing file gives a 1 by 1 picture.
  lamp->m_pPicture = source != nullptr ? std::make_unique<qelBitmap>(*source) : std::make_unique<qelBitmap>(1, 1);
  lamp->m_iWidth = lamp->m_pPicture->m_iWidth;
  lamp->m_iHeight = lamp->m_pPicture->m_iHeight;
  if (lamp->m_fHue != 0.0f || lamp->m_fSaturation != 0.0f || lamp->m_fLightness != 0.0f) lamp->applyHslModifiers();
  lamp->m_bSkinLoaded = true;
  lamp->m_pComposition.reset();
  lamp->redraw(false);
}
