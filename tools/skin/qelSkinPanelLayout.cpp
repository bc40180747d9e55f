/*
 * Works out where a panel's texts go and checks the result. texts() turns the title, text items
 * and control labels into positioned texts, which are both painted as the background's lettering
 * and measured here. boxOf() gives the area each one covers, and faults() compares those areas and
 * the controls with the panel's limits and with each other. Faults come back as messages, and an
 * empty list means none were found.
 */
#include "skin/qelSkinPanelLayout.h"

#include <algorithm>
#include <cstdlib>

#include "skin/qelSkinPalette.h"
#include "skin/qelSkinPanelArt.h"
#include "skin/qelSkinStrokeFont.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

// Distance from a caption's control to its cap line, and the caption's size.
constexpr float kCaptionGap = 4.0f;
constexpr float kCaptionSize = 7.0f;

// The painter's stroke width for a size and weight.
float strokeOf(float capHeight, float weight) { return std::max(1.0f, capHeight * 0.13f) * weight; }

Align alignOf(const std::string& name) {
  // A name other than "centre" or "right" falls back to left.
  return name == "centre" ? Align::Centre : name == "right" ? Align::Right : Align::Left;
}

std::string describe(const qelSkinPanelLayout::Box& box) {
  return box.line > 0 ? box.what + " (line " + std::to_string(box.line) + ")" : box.what;
}

bool overlap(const qelSkinPanelLayout::Box& a, const qelSkinPanelLayout::Box& b) {
  // Strict comparisons, so boxes that merely share an edge do not count as overlapping.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::vector<qelSkinPanelLayout::Text> qelSkinPanelLayout::texts(const qelSkinPanel& panel) {
  std::vector<Text> out;
  if (!panel.title.empty()) {
    const float left = static_cast<float>(qelSkinPanelArt::kEarWidth + (panel.face == "pedal" ? 20 : 12));
    out.push_back({panel.title, left, 9.0f, 11.0f, 1.2f, Align::Left, panel.face == "amp" ? P::gold() : P::accent(), 0});
  }
  for (const qelSkinItem& item : panel.items) {
    if (item.kind == "text") {
      // atof() gives 0 for a size that is not a number.
      out.push_back({item.label, static_cast<float>(item.x), static_cast<float>(item.y),
                     static_cast<float>(std::atof(item.param("size", "7").c_str())), 1.0f,
                     alignOf(item.param("align", "left")), item.param("colour") == "accent" ? P::accent() : P::label(),
                     item.line});
    } else if (item.kind != "plate" && !item.label.empty()) {
      // A control at x 100, y 50, measuring 40 by 40, gets its caption centred on 120 with the cap
      // line at 94.
      out.push_back({item.label, item.x + item.width / 2.0f, item.y + item.height + kCaptionGap, kCaptionSize, 1.0f,
                     Align::Centre, P::label(), item.line});
    }
  }
  return out;
}

qelSkinPanelLayout::Box qelSkinPanelLayout::boxOf(const Text& text) {
  const float w = qelSkinStrokeFont::width(text.text, text.capHeight);
  const float left = text.align == Align::Left ? text.x : text.align == Align::Centre ? text.x - w / 2.0f : text.x - w;
  // Strokes are centred on the glyph's lines, so half their width sticks out on each side. A
  // caption with its cap line at 94 and size 7 has a stroke of 1 and covers 93.5 to 101.5, which
  // leaves 3.5 pixels below its control.
  const float half = strokeOf(text.capHeight, text.weight) / 2.0f;
  return {"\"" + text.text + "\"", left - half, text.y - half, left + w + half, text.y + text.capHeight + half,
          text.line};
}

std::vector<std::string> qelSkinPanelLayout::faults(const qelSkinPanel& panel) {
  std::vector<std::string> found;
  std::vector<Box> boxes;
  for (const Text& text : texts(panel)) {
    boxes.push_back(boxOf(text));
    const float height = text.capHeight + strokeOf(text.capHeight, text.weight);
    if (height < kMinTextHeight)
      found.push_back(panel.id + ": " + describe(boxes.back()) + " is " + std::to_string(static_cast<int>(height)) +
                      " px high, under " + std::to_string(static_cast<int>(kMinTextHeight)));
  }
  // Plates are left out because controls and texts may lie on them; text items are already in the
  // list through texts().
  for (const qelSkinItem& item : panel.items)
    if (item.kind != "text" && item.kind != "plate")
      boxes.push_back({item.name.empty() ? item.kind : item.name, static_cast<float>(item.x),
                       static_cast<float>(item.y), static_cast<float>(item.x + item.width),
                       static_cast<float>(item.y + item.height), item.line});
  // Between the rack ears, which are the drag zones, and within the panel's height.
  const float left = qelSkinPanelArt::kEarWidth, right = static_cast<float>(panel.width - qelSkinPanelArt::kEarWidth);
  for (const Box& box : boxes)
    if (box.left < left || box.right > right || box.top < 0 || box.bottom > panel.height)
      found.push_back(panel.id + ": " + describe(box) + " leaves the panel");
  // Starting j after i reports each pair once and never compares a box with itself.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (overlap(boxes[i], boxes[j]))
        found.push_back(panel.id + ": " + describe(boxes[i]) + " overlaps " + describe(boxes[j]));
  return found;
}
