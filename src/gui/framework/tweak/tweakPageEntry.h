#pragma once

// One page of a module's Tweak dialog: what it edits, where its icon sits, and the
// words its editor is opened with. Records and objects belong to the module; the
// icon belongs to the page list.

#include <cstdint>

class qelBitmap;

struct tweakPageEntry {
  int32_t kind = 0;           // qelTweakPageKind
  void* object = nullptr;     // the module's record the page edits; null for measurements and pictures
  void* extra = nullptr;      // speakers: the speaker-type integer; level pages: the inverse gains
  const char* label = nullptr;  // the caller's text, kept as a pointer (literals)
  int32_t x = -1;             // icon centre in picture coordinates; -1 = placed by the layout
  int32_t y = -1;
  int32_t column = -1;        // layout column; -1 = none
  qelBitmap* icon = nullptr;  // owned by the page list; null when the file is missing
  int32_t value = 0;          // filter pages: option bits; tube pages: the editor's last argument
  void* iface = nullptr;      // filters, tube stage, supply, signal stage or the gains
  int32_t count = 0;          // filter objects, 1, or the length of the gain arrays

  int32_t iconWidth() const;
  int32_t iconHeight() const;
};
