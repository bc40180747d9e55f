#pragma once

// The pictures a panel's lamps switch between. Each file is read once through the
// shared-bitmap cache and held while the panel lives, so a refresh only copies a small
// picture instead of reading the file again. A lamp file the skin lacks is logged once
// per path and the lamp shows nothing (never a message box).

#include <string>
#include <utility>
#include <vector>

class qelBitmap;
class qelStaticBitmap;

class qelLampImages {
 public:
  qelLampImages() = default;
  qelLampImages(const qelLampImages&) = delete;
  qelLampImages& operator=(const qelLampImages&) = delete;
  ~qelLampImages();

  // Shows the picture at path (relative to the data directory, e.g.
  // "skins/Tarn_green_on.png") on the lamp and asks for a repaint; a null lamp is left out.
  void show(qelStaticBitmap* lamp, const char* path);

 private:
  // The cached picture of a path, or null when the file cannot be read.
  const qelBitmap* picture(const char* path);

  std::vector<std::pair<std::string, qelBitmap*>> m_held;  // shared pictures (null: missing)
};
