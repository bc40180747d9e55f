/*
 * Feeds wxInputStream from an owned wxFile and overwrites bytes 1 to 3 of a read that starts at
 * offset 0. The constructor attaches a descriptor from qelRegularFile::open; a failed open sets
 * the read error instead, which makes IsOk() false. The OnSys methods check that the file is open
 * before they touch it.
 */
#include "gui/skin/qelPngToAegStreamer.h"

#include "framework/qelRegularFile.h"

#include <wx/log.h>

#include <algorithm>

qelPngToAegStreamer::qelPngToAegStreamer(const wxString& path) {
  wxLogNull quiet;  // a missing file is reported by the loader, not by a dialog
  m_pFile = std::make_unique<wxFile>();
  if (const int fd = qelRegularFile::open(path.utf8_string()); fd >= 0)
    m_pFile->Attach(fd);
  else
    m_lasterror = wxSTREAM_READ_ERROR;
}

qelPngToAegStreamer::~qelPngToAegStreamer() = default;

bool qelPngToAegStreamer::IsOk() const {
  return wxInputStream::IsOk() && m_pFile && m_pFile->IsOpened();
}

wxFileOffset qelPngToAegStreamer::GetLength() const {
  return m_pFile && m_pFile->IsOpened() ? m_pFile->Length() : wxInvalidOffset;
}

size_t qelPngToAegStreamer::OnSysRead(void* buffer, size_t size) {
  if (!m_pFile || !m_pFile->IsOpened()) {
    m_lasterror = wxSTREAM_READ_ERROR;
    return 0;
  }
  // Taken before Read(), which moves the position; afterwards the offset would no longer tell
  // whether this block starts the file.
  wxFileOffset start = m_pFile->Tell();
  ssize_t got = m_pFile->Read(buffer, size);
  if (got == wxInvalidOffset || m_pFile->Error()) {
    m_lasterror = wxSTREAM_READ_ERROR;
    return 0;
  }
  if (got == 0) {
    m_lasterror = wxSTREAM_EOF;
    return 0;
  }
  m_lasterror = wxSTREAM_NO_ERROR;
  if (start == 0) {
    static constexpr char kName[3] = {'P', 'N', 'G'};
    auto* bytes = static_cast<char*>(buffer);
    // The bound keeps to the bytes really read: got = 2 patches only bytes[1], and got = 1 patches
    // none.
    for (size_t i = 1; i < std::min<size_t>(4, static_cast<size_t>(got)); ++i)
      bytes[i] = kName[i - 1];
  }
  return static_cast<size_t>(got);
}

wxFileOffset qelPngToAegStreamer::OnSysSeek(wxFileOffset pos, wxSeekMode mode) {
  if (!m_pFile || !m_pFile->IsOpened()) return wxInvalidOffset;
  return m_pFile->Seek(pos, mode);
}

wxFileOffset qelPngToAegStreamer::OnSysTell() const {
  if (!m_pFile || !m_pFile->IsOpened()) return wxInvalidOffset;
  return m_pFile->Tell();
}
