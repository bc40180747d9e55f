#include "gui/framework/tweak/tweakPageEntry.h"

#include "gui/skin/qelBitmap.h"

// A page whose icon file is missing is a 0 x 0 icon: placed, never drawn, never hit.
int32_t tweakPageEntry::iconWidth() const { return icon != nullptr ? icon->m_iWidth : 0; }

int32_t tweakPageEntry::iconHeight() const { return icon != nullptr ? icon->m_iHeight : 0; }
