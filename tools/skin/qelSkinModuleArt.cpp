/*
 * Keeps the table of module types and derives from it what a module needs to be shown: a plain
 * panel, a badge and a short text file. The work comes in two steps. describe runs while the
 * description is still being completed and adds panels as description text, whose backgrounds are
 * later painted like those of hand-written panels; write runs afterwards and stores badge and text
 * file for every entry. Face style, category lettering and badge colour all follow from the
 * category registered for the type, so the table itself holds no category.
 */
#include "skin/qelSkinModuleArt.h"

#include <cctype>

#include "framework/qelModuleRegistry.h"
#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"
#include "skin/qelSkinPanelArt.h"
#include "skin/qelSkinStrokeFont.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

// The face style of a category's plain panels.
const char* faceOf(int32_t category) {
  // The word is put unquoted after face= in a description line, so it must not contain a space.
  // Categories without a case share the tool face.
  switch (category) {
    case QEL_CATEGORY_PREAMPS: return "preamp";
    case QEL_CATEGORY_EFFECTS: return "effect";
    case QEL_CATEGORY_POWERAMPS: return "power";
    case QEL_CATEGORY_SPEAKERS: return "speaker";
    case QEL_CATEGORY_AMPS: return "amp";
    case QEL_CATEGORY_STOMP_BOXES: return "pedal";
    default: return "tool";
  }
}

const char* categoryName(int32_t category) {
  // Painted on the badge and also placed between double quotes in a description line, so a name
  // may hold spaces but no double quote.
  switch (category) {
    case QEL_CATEGORY_PREAMPS: return "PREAMP";
    case QEL_CATEGORY_EFFECTS: return "EFFECT";
    case QEL_CATEGORY_POWERAMPS: return "POWER AMP";
    case QEL_CATEGORY_SPEAKERS: return "SPEAKER";
    case QEL_CATEGORY_AMPS: return "AMPLIFIER";
    case QEL_CATEGORY_STOMP_BOXES: return "STOMP BOX";
    default: return "TOOL";
  }
}

// Each category has its own badge colour in the chooser.
wxColour categoryColour(int32_t category) {
  switch (category) {
    case QEL_CATEGORY_PREAMPS: return wxColour(160, 96, 40);
    case QEL_CATEGORY_EFFECTS: return wxColour(46, 100, 150);
    case QEL_CATEGORY_POWERAMPS: return wxColour(150, 60, 40);
    case QEL_CATEGORY_SPEAKERS: return wxColour(90, 80, 70);
    case QEL_CATEGORY_AMPS: return wxColour(140, 30, 30);
    case QEL_CATEGORY_STOMP_BOXES: return wxColour(40, 120, 70);
    default: return wxColour(70, 78, 90);
  }
}

// Finds the category by an exact, case-sensitive match with the registered stock types. A type
// that is not registered counts as a tool and raises no error, so a misspelt table entry shows up
// only as a grey tool badge and face.
int32_t categoryOf(const std::string& type) {
  for (const auto& stock : qelModuleRegistry::stockTypes())
    if (stock.name == type) return stock.category;
  return QEL_CATEGORY_TOOLS;
}

std::string upper(std::string s) {
  // std::toupper is undefined for negative values other than EOF, and plain char may be signed,
  // hence the cast to unsigned char. Bytes are converted singly, so names are expected to be
  // ASCII.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A type whose panel has a name of its own (not "IDS_<TYPE>_GUI") is known by its background.
bool describesBackgroundOf(const qelSkinDescription& description, const std::string& type) {
  // Compares with the type as spelled in the table, capitals included, unlike the panel id, which
  // is put in upper case.
  for (const qelSkinPanel& panel : description.panels())
    if (panel.background == type + "_background.jpg") return true;
  return false;
}

std::unique_ptr<qelBitmap> logo(const qelSkinModuleArt::Entry& e) {
  auto image = std::make_unique<qelBitmap>(120, 60);
  qelSkinPainter p(*image);
  const wxColour c = categoryColour(categoryOf(e.type));
  // The category colour is a middle tone, lightened at the top and darkened at the bottom. A red
  // of 160 runs from 192 down to 96.
  p.verticalGradient({0, 0, 120, 60}, qelSkinPainter::scale(c, 1.2f), qelSkinPainter::scale(c, 0.6f));
  // The grain's seed comes from the type name and not from the place in the table, so reordering
  // the entries leaves each badge's seed unchanged.
  p.brushedGrain({0, 0, 120, 60}, 0.05f, qelSkinPanelArt::seedOf(e.type));
  p.bevel({0, 0, 120, 60}, 3.0f, wxColour(255, 255, 255), *wxBLACK, 0.35f);
  const std::string name = upper(e.name);
  // Shrink the lettering until the name fits the badge.
  float size = 10.0f;
  while (size > 5.0f && qelSkinStrokeFont::width(name, size) > 110.0f) size -= 0.5f;
  // The size went down from 10 in steps of a half until the name took at most 110 of the 120
  // pixels, which leaves 5 at each side. It stops at 5, and a name still wider is drawn at that
  // size.
  p.text(name, 60.0f, 18.0f, size, *wxWHITE, Align::Centre, 1.1f);
  p.text(categoryName(categoryOf(e.type)), 60.0f, 40.0f, 6.0f, wxColour(255, 255, 255, 200), Align::Centre);
  return image;
}

}  // namespace

// The list is built on the first call and shared from then on, so callers may keep the reference.
const std::vector<qelSkinModuleArt::Entry>& qelSkinModuleArt::entries() {
  // Each row holds type, shown name, description and height in rack units of 64 pixels. The type
  // becomes part of file names and of the panel id, so it must be unique: a repeated one would
  // have its logo written twice, which qelSkinDesigner::design rejects. The name is put between
  // double quotes in a description line and must not contain one, and neither text may contain a
  // line break, since the text file is read by lines.
  static const std::vector<Entry> list = {
      {"vsthost", "Plug-in Host", "Runs a plug-in of another maker inside the chain.", 2},
      {"fx_volume", "Stereo Ambience", "Widens a mono guitar into a stereo image with a touch of room.", 2},
      {"fx_01", "Three-Band EQ", "Parametric equaliser with low, mid and high bands.", 2},
      {"fx_gr8", "Graphic EQ", "Eight-band graphic equaliser with sliders.", 2},
      {"eq8", "Parametric EQ 8", "Eight-band parametric equaliser with curve display.", 2},
      {"fx_02", "Echo Reverb", "Reverb with an echo in front of it.", 2},
      {"reverb_2", "Plate Reverb", "Algorithmic reverb with size, damping and mix.", 2},
      {"reverb_3", "Convolution Reverb", "Reverb from recorded rooms and springs.", 2},
      {"compressor2", "Studio Compressor", "Compressor with threshold, ratio, attack and release.", 2},
      {"compressor_tube", "Tube Compressor", "RMS compressor with a valve make-up stage.", 2},
      {"stereo_delay", "Stereo Delay", "Delays each side by a time of its own, up to 150 ms.", 2},
      {"pre_brennixTarn", "Tarn Preamp", "The preamp of the Tarn amplifier on its own.", 2},
      {"pre_brennixDuskan", "Duskan Preamp", "The preamp of the Duskan amplifier on its own.", 2},
      {"pre_brennixLorimer", "Lorimer Preamp", "The preamp of the Lorimer amplifier on its own.", 2},
      {"pre_brennixKesh", "Kesh Preamp", "The three-channel preamp of the Kesh amplifier.", 2},
      {"power_brennixTarn", "Tarn Power Amp", "Push-pull power stage of the Tarn amplifier.", 1},
      {"power_brennixDuskan", "Duskan Power Amp", "Power stage of the Duskan amplifier.", 1},
      {"power_brennixLorimer", "Lorimer Power Amp", "Power stage of the Lorimer amplifier.", 1},
      {"power_01", "Generic Power Amp", "A plain valve power stage with drive and level.", 1},
      {"convolver", "Cabinet", "Speaker cabinet and microphone from recorded impulses.", 2},
      {"ped_screamer", "Mid Drive", "Overdrive pedal with a push in the middle.", 2},
      {"compressor_simple", "Squeeze", "A simple compressor pedal.", 2},
      {"chorus", "Chorus", "Mono chorus pedal.", 2},
      {"ped_guvnor", "Crunch Box", "Distortion pedal that sounds like a cranked amp.", 2},
      {"fx_noisegate", "Noise Gate", "Silences hiss and hum between notes.", 1},
      {"wah", "Wah", "Wah pedal with automatic and manual sweep.", 2},
      {"flanger", "Flanger", "Through-zero flanger pedal.", 2},
      {"fx_03", "Phaser", "Swept filter of the phaser kind.", 2},
      {"delay2", "Tape Echo", "Echo with up to three taps.", 2},
      {"limiter", "Limiter", "Keeps the level under a ceiling.", 1},
      {"utl_tuner", "Tuner", "Chromatic tuner.", 1},
      {"utl_multi_tuner", "Multi Tuner", "Tunes all strings at once.", 2},
      {"utl_levels", "Level Meter", "Mono level meter.", 1},
      {"utl_stereo_levels", "Stereo Level Meter", "Level meter for two channels.", 1},
      {"utl_fanalyzer", "Spectrum Analyser", "Shows the spectrum of the signal.", 2},
      {"utl_tube", "Tube Stage", "One valve stage to experiment with.", 2},
      {"utl_tonestack", "Tone Stack", "A passive tone stack to experiment with.", 2},
      {"amp_brennixTarn", "Tarn Amp", "Bright clean combo with a glassy top end.", 2},
      {"amp_brennixFenmore", "Fenmore Amp", "Warm low-powered amp that breaks up early.", 2},
      {"amp_brennixLorimer", "Lorimer Amp", "Crunchy amp with a built-in spring reverb.", 2},
      {"amp_brennixKesh", "Kesh Amp", "Three-channel high-gain amplifier.", 2},
      {"amp_brennixOberlin", "Oberlin Amp", "Two-channel amp from sparkling clean to lead.", 2},
      {"amp_brennixDuskan", "Duskan Amp", "Modern high-gain amp with a tight low end.", 2},
  };
  return list;
}

// Only the type is put in upper case here: "fx_01" gives "IDS_FX_01_GUI" and "pre_brennixTarn"
// gives "IDS_PRE_BRENNIXTARN_GUI".
std::string qelSkinModuleArt::panelId(const std::string& type) { return "IDS_" + upper(type) + "_GUI"; }

std::string qelSkinModuleArt::iniText(const Entry& entry) {
  // The chooser reads "key = value" lines.
  return std::string("Module name = ") + entry.name + "\r\nDescription = " + entry.description + "\r\n";
}

// Adds a plain panel for each table entry that the panel files leave undescribed. The panels are
// written as description text and go through the ordinary parser, so they meet the same checks as
// hand-written ones. Since they are parsed as one text, a fault in any of them keeps all of them
// out.
bool qelSkinModuleArt::describe(qelSkinDescription& description, std::string& error) {
  std::string text;
  for (const Entry& e : entries()) {
    // A hand-written panel takes precedence, whether it is recognised by its id or by its
    // background file. Without the second test, a type whose panel has another id would get a
    // second panel writing the same background file.
    if (description.findPanel(panelId(e.type)) || describesBackgroundOf(description, e.type)) continue;
    // For "fx_noisegate", one unit high, this starts "panel IDS_FX_NOISEGATE_GUI 750x64
    // background=fx_noisegate_background.jpg" and goes on with the title "NOISE GATE".
    text += "panel " + panelId(e.type) + " 750x" + std::to_string(64 * e.units) + " background=" + e.type +
            "_background.jpg title=\"" + upper(e.name) + "\" face=" + faceOf(categoryOf(e.type)) + "\n";
    // The category is lettered 20 pixels right of the ear and 20 above the bottom edge, at y 44 on
    // a panel of one unit and 108 on one of two. A text line belongs to the panel line before it,
    // so it must follow directly.
    text += "text " + std::to_string(qelSkinPanelArt::kEarWidth + 20) + "," + std::to_string(64 * e.units - 20) +
            " \"" + categoryName(categoryOf(e.type)) + "\" size=6\n";
  }
  // Messages name "module types" as their source. The text has two lines for each generated panel,
  // so a line number in a message counts generated panels and not table rows.
  return description.parse(text, "module types", error);
}

void qelSkinModuleArt::write(qelSkinOutput& out) {
  // Runs over every entry, including those with hand-written panels, because each module needs its
  // badge and text file. Backgrounds are not written here; qelSkinDesigner::design paints them
  // from the description.
  for (const Entry& e : entries()) {
    out.jpeg(std::string(e.type) + "_logo.jpg", *logo(e));
    out.text(std::string(e.type) + ".ini", iniText(e));
  }
}
