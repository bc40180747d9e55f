/*
 * Paints the small art that goes with the effect and utility panels: lettered keys from a table,
 * the tuner pictures, and repainted backgrounds under a second name. The key table is plain data
 * handed row by row to qelSkinButtonArt, while the tuner pictures are drawn here on bitmaps of
 * fixed size. The second backgrounds start from the panels in the description, so the description
 * must be finished before write is called.
 */
#include "skin/qelSkinEffectArt.h"

#include "skin/qelSkinButtonArt.h"
#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"
#include "skin/qelSkinPanelArt.h"

#include <cmath>

using P = qelSkinPalette;

namespace {

// One row of the key table: the number and pixel size handed to qelSkinButtonArt::textKey, and the
// lettering painted on the key.
struct Key {
  int type, width, height;
  const char* label;
};

// The dial of the chromatic tuner: a dark glass with a lit arc; the panel draws the
// scale ticks and the needle over it.
qelBitmap dial() {
  qelBitmap image(200, 104);
  qelSkinPainter p(image);
  p.verticalGradient({0, 0, 200, 104}, wxColour(232, 226, 206), wxColour(196, 188, 164));
  p.bevel({0, 0, 200, 104}, 3.0f, *wxWHITE, *wxBLACK, 0.4f);
  // The three marks stand at x 30, 100 and 170 on a picture 200 wide, so the ends lie 70 pixels
  // either side of the middle. Code that draws over this picture has to keep to the same spacing.
  p.text("-50", 30.0f, 60.0f, 6.0f, wxColour(60, 60, 60), qelSkinPainter::Align::Centre);
  p.text("0", 100.0f, 6.0f, 6.0f, wxColour(60, 60, 60), qelSkinPainter::Align::Centre);
  p.text("+50", 170.0f, 60.0f, 6.0f, wxColour(60, 60, 60), qelSkinPainter::Align::Centre);
  return image;
}

// A strobe window: black glass the bars are drawn into.
qelBitmap strobe(int width, int height) {
  qelBitmap image(width, height);
  qelSkinPainter p(image);
  // Gradient and bevel both cover the full size passed in, so one function serves windows of
  // different proportions.
  p.verticalGradient({0, 0, width, height}, wxColour(26, 10, 10), wxColour(8, 4, 4));
  p.bevel({0, 0, width, height}, 2.0f, wxColour(90, 60, 60), *wxBLACK, 0.6f);
  return image;
}

// A panel's background painted again under another name and title.
void alternate(qelSkinOutput& out, const qelSkinDescription& description, const char* panelId, const char* file,
               const char* title) {
  const qelSkinPanel* panel = description.findPanel(panelId);
  // A panel absent from the description is passed over without a message, and its second
  // background is then not written.
  if (panel == nullptr) return;
  // The description is read-only here, so name and title are changed on a copy. Size, face style
  // and items stay the same, which keeps the painted captions where the shared controls stand.
  qelSkinPanel copy = *panel;
  copy.background = file;
  copy.title = title;
  out.jpeg(file, *qelSkinPanelArt::background(copy));
}

}  // namespace

void qelSkinEffectArt::write(qelSkinOutput& out, const qelSkinDescription& description) {
  static const Key keys[] = {
      {460, 64, 18, "GERMANIUM"},
      {461, 48, 18, "BPM"},
      {462, 48, 18, "MIDI"},
      {463, 48, 18, "SMART"},
      {464, 48, 18, "AUTO"},
      {465, 60, 18, "LOW PASS"},
      {466, 60, 18, "BAND PASS"},
      {467, 60, 18, "HIGH PASS"},
      {468, 48, 18, "SINE"},
      {469, 48, 18, "RAMP"},
      {470, 32, 18, "TAP"},
      {471, 60, 18, "BASS CUT"},
      {472, 48, 18, "LEARN"},
      {473, 48, 18, "CHAR 1"},
      {474, 48, 18, "CHAR 2"},
      {475, 48, 18, "CHAR 3"},
      {476, 48, 18, "LOAD"},
      {477, 64, 18, "DOWNSAMPLE"},
      {478, 48, 18, "HI-RES"},
      {479, 60, 18, "AMBIANCE"},
      {480, 48, 18, "EDITOR"},
      {481, 32, 16, "ON"},
      {482, 32, 16, "2ND"},
      {483, 48, 18, "RESET"},
      {484, 48, 18, "TWEAK"},
      {485, 48, 18, "MUTE"},
      {486, 48, 18, "NOISE"},
      {487, 20, 18, "-"},
      {488, 20, 18, "+"},
      {489, 48, 18, "HOLD 1"},
      {490, 48, 18, "HOLD 2"},
      {491, 48, 18, "HOLD 3"},
      {492, 48, 18, "MEAN"},
      {493, 48, 18, "LIVE"},
      {494, 48, 18, "SLOW"},
      {495, 48, 18, "TUBE"},
      {496, 64, 18, "TONESTACK"}
  };
  for (const Key& k : keys) qelSkinButtonArt::textKey(out, k.type, k.width, k.height, k.label, P::label());
  // The XRC reads "_" in a text as a mnemonic mark: picture names have none.
  out.png("tunerdial.png", dial());
  out.png("tunerstrobe.png", strobe(254, 70));
  out.png("multitunerstrobe.png", strobe(300, 26));
  // These file names must differ from every background named in the description, because
  // qelSkinDesigner::design rejects a name that is written twice.
  alternate(out, description, "IDS_DELAY_GUI", "delay_background.jpg", "ECHO");
  alternate(out, description, "IDS_UTL_SPLITTER_GUI", "utl_splitter_b_background.jpg", "");
}
