#pragma once

// Reads an ".aeg" skin file as the PNG it stands for: every read that starts at
// the beginning of the file gets the PNG signature's "PNG" back in bytes 1 to 3.
// Otherwise it behaves as a file input stream (length, seek and tell go to the file).

#include <wx/file.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>

class qelPngToAegStreamer : public wxInputStream {
 public:
  // Opens the file for reading; a file that cannot be opened leaves the stream in
  // the read-error state. Touches files.
  explicit qelPngToAegStreamer(const wxString& path);
  ~qelPngToAegStreamer() override;

  bool IsOk() const override;
  bool IsSeekable() const override { return m_pFile && m_pFile->IsOpened(); }
  wxFileOffset GetLength() const override;

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;
  wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override;
  wxFileOffset OnSysTell() const override;

 private:
  std::unique_ptr<wxFile> m_pFile;  // the open file, owned
};
