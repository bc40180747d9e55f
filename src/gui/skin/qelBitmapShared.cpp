#include <mutex>
#include <vector>

#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFileNoCase.h"

namespace {

struct qelSharedBitmapEntry {
  qelBitmap* pBitmap;  // the shared bitmap, owned by the cache
  int iRefCount;       // users holding it; the record goes when it reaches 0
  wxString strPath;    // the path as its first user wrote it
};

// Made on first use so that it exists before any static user needs it.
std::vector<qelSharedBitmapEntry>& sharedBitmaps() {
  static std::vector<qelSharedBitmapEntry> table;
  return table;
}

std::mutex& sharedBitmapsLock() {
  static std::mutex lock;
  return lock;
}

// Same length and the same characters after lower-casing each one.
bool samePathIgnoringCase(const wxString& a, const wxString& b) {
  if (a.length() != b.length()) return false;
  return a.IsSameAs(b, false);
}

}  // namespace

qelBitmap* qelBitmap::getShared(const wxString& path) {
  std::lock_guard<std::mutex> hold(sharedBitmapsLock());
  auto& table = sharedBitmaps();
  for (auto& entry : table) {
    if (samePathIgnoringCase(entry.strPath, path)) {
      ++entry.iRefCount;
      QEL_LOG(QEL_LOG_STATUS, "Incremented shared bitmap");
      return entry.pBitmap;
    }
  }
  QEL_LOG(QEL_LOG_STATUS, "Loading new shared bitmap");
  // Skin files are named without regard to case; find the file as this file system spells it.
  auto* bitmap = new qelBitmap(qelFindFileNoCase(path), wxBITMAP_TYPE_ANY);
  if (bitmap->isUsable()) {
    QEL_LOG(QEL_LOG_STATUS, "Loaded shared bitmap");
    table.push_back({bitmap, 1, path});
    return bitmap;
  }
  QEL_LOG(QEL_LOG_ERROR, "Loading of shared bitmap failed");
  delete bitmap;
  return nullptr;
}

void qelBitmap::releaseShared(qelBitmap* bitmap) {
  if (!bitmap) return;
  std::lock_guard<std::mutex> hold(sharedBitmapsLock());
  auto& table = sharedBitmaps();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->pBitmap != bitmap) continue;
    --it->iRefCount;
    QEL_LOG(QEL_LOG_STATUS, "Decremented shared bitmap");
    if (it->iRefCount <= 0) {
      delete it->pBitmap;
      table.erase(it);
      QEL_LOG(QEL_LOG_STATUS, "Deleted shared bitmap");
    }
    return;
  }
  QEL_LOG(QEL_LOG_ERROR, "Unknown shared bitmap");
}
