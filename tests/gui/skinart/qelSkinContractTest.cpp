// The contract between the program and its shipped skin: every panel, menu, control
// id and class the code names is in the XRC file, every picture the code or a layout
// asks for is in the skin folder, and every module type has its logo and description.
// Rows are added here when code starts to name something of the skin.

#include "framework/qelAppPaths.h"
#include "framework/qelModuleCategory.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelTextFile.h"
#include "gui/controls/knob/qelKnob.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "support/qelTestDataDir.h"
#include "../qelShippedSkin.h"
#include "../qelWxTestApp.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_menu.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xrc/xmlres.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

const std::string kSkins = std::string(QEL_SOURCE_DIR) + "/data/skins";

// Panels and menus the code loads by name.
const char* const kResources[] = {"IDS_EMPTYPANEL", "IDS_CHAINHEADERPANEL", "IDS_POPUP_ON_MODULE_FACE",
                                  "IDS_AMP_BRENNIXOBR_GUI"};

// Controls the code looks up in a panel, with the class it treats them as.
struct ControlRow {
  const char* panel;
  const char* name;
  const char* xrcClass;
};
const ControlRow kControls[] = {
    {"IDS_CHAINHEADERPANEL", "IDS_INPUT_LEVEL", "qelKnob"},
    {"IDS_CHAINHEADERPANEL", "IDS_OUTPUT_LEVEL", "qelKnob"},
    {"IDS_CHAINHEADERPANEL", "IDS_NORMALIZE_INPUT", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_NORMALIZE_OUTPUT", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_DROPDOWN_PROGRAMS", "qelDropDown"},
    {"IDS_CHAINHEADERPANEL", "IDS_DROPDOWN_BANKS", "qelDropDown"},
    {"IDS_CHAINHEADERPANEL", "IDS_PROGRESS_INPUT", "qelSimpleProgress"},
    {"IDS_CHAINHEADERPANEL", "IDS_PROGRESS_OUTPUT", "qelSimpleProgress"},
    {"IDS_CHAINHEADERPANEL", "IDS_LIMIT_LAMP", "qelSimpleProgress"},
    {"IDS_CHAINHEADERPANEL", "IDS_PROGRESS_DAC", "qelSimpleProgress"},
    {"IDS_CHAINHEADERPANEL", "IDS_SAVE_PROGRAM", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_NEW_PROGRAM", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_EXPORT_PROGRAM", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_IMPORT_PROGRAM", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_DELETE_PROGRAM", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_HELP_FILE", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_ABOUT", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_OPTIONS", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_SAVE_BANK", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_DELETE_BANK", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_NEW_BANK", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_EXPORT_BANK", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_IMPORT_BANK", "qelPushButton"},
    {"IDS_CHAINHEADERPANEL", "IDS_CLEAR_PRESET", "qelPushButton"},
    // The amp panels' switches, lamps and labels (every id of their tables: tests/gui/panels).
    {"IDS_AMP_BRENNIXTARN_GUI", "IDS_LEAD_CHANNEL", "qelPushButton"},
    {"IDS_AMP_BRENNIXTARN_GUI", "IDS_LED_LEAD", "qelStaticBitmap"},
    {"IDS_AMP_BRENNIXFENMORE_GUI", "IDS_SAY_CHANNEL", "qelStaticText"},
    {"IDS_AMP_BRENNIXOBR_GUI", "IDS_FIRST_GAIN", "qelFilmStripControl"},
    {"IDS_AMP_BRENNIXOBR_GUI", "IDC_SELECT_CLEAN", "qelPushButton"},
    {"IDS_AMP_BRENNIXKESH_GUI", "IDS_FAT_SWITCH", "qelFilmStripControl"},
};

// Entries of the module face's context menu that the module panel handles.
const char* const kFaceMenuEntries[] = {
    "IDS_INSERT_MODULE_BEFORE", "IDS_INSERT_MODULE_AFTER", "IDS_REPLACE_MODULE", "IDS_DELETE_MODULE",
    "IDS_LOAD_PRESET",          "IDS_SAVE_PRESET",         "IDS_RESET",          "IDS_FORCE_MONO",
    "IDS_FORCE_STEREO",         "IDS_TWEAK",               "IDS_INSERT_MODULE_LAST", "IDS_DELETE_ALL_MODULES"};

// Pictures the code asks for by name (layouts' pictures are checked from the XRC below).
const char* const kImages[] = {
    // The column and the drag preview.
    "empty_above.jpg", "empty_below.jpg", "chainHeader_background.jpg", "deletemodule.png", "move_here.png",
    "splash.jpg",
    // The message box and the file selector.
    "mb_background.jpg", "mb_exclamation.png", "mb_question.png", "mb_error.png", "generic_folder.png",
    "generic_file.png", "filtered_file.png", "pushbutton_off_300.png", "pushbutton_off_301.png",
    // The insert button on the first empty panel, the options key in both engines.
    "pushbutton_off_192.png", "pushbutton_off_88.png", "pushbutton_off_96.png",
    // Face buttons: perspective style (its shape strip selects the style) and plain style.
    "filmstrip_100.png", "perspectivebutton_off_1.png", "perspectivebutton_off_6.png", "perspectivebutton_off_7.png",
    "perspectivebutton_off_95.png", "perspectivebutton_off_8.png", "perspectivebutton_off_9.png",
    "pushbutton_off_84.png", "pushbutton_off_85.png", "pushbutton_off_80.png", "pushbutton_off_95.png",
    "pushbutton_off_81.png", "pushbutton_off_82.png",
    // The debug knob and the options dialog's module height slider.
    "filmstrip_34.png", "slider_1_h_top.png", "slider_1_h_bottom.png",
    // The plug-in host's simple editor: its horizontal thumbs, and the vertical pair loaded before the
    // slider turns horizontal.
    "slider_2_h_top.png", "slider_2_h_bottom.png", "slider_2_top.png", "slider_2_bottom.png",
    // The chooser's stand-in logo.
    "no_logo.jpg",
    // The Tarn and Fenmore channel lamps.
    "Tarn_green_on.png", "Tarn_green_off.png", "Tarn_red_on.png", "Tarn_red_off.png"};

bool exists(const std::string& name) { return wxFileExists(wxString::FromUTF8(kSkins + "/" + name)); }

class SkinContract : public ::testing::Test {
 protected:
  void SetUp() override {
    qelEnsureImageHandlers();
    ASSERT_TRUE(m_doc.Load(wxString::FromUTF8(kSkins + "/TessaronUlmar.xrc")));
    for (wxXmlNode* n = m_doc.GetRoot()->GetChildren(); n; n = n->GetNext())
      if (n->GetType() == wxXML_ELEMENT_NODE) m_resources[n->GetAttribute("name").utf8_string()] = n;
  }
  wxXmlNode* resource(const std::string& name) {
    auto it = m_resources.find(name);
    return it == m_resources.end() ? nullptr : it->second;
  }
  static wxXmlNode* child(wxXmlNode* parent, const wxString& name) {
    for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
      if (n->GetType() == wxXML_ELEMENT_NODE && (n->GetAttribute("name") == name || n->GetName() == name)) return n;
    return nullptr;
  }
  static std::string param(wxXmlNode* node, const char* key, const char* fallback) {
    wxXmlNode* p = child(node, key);
    return p ? p->GetNodeContent().utf8_string() : fallback;
  }

  wxXmlDocument m_doc;
  std::map<std::string, wxXmlNode*> m_resources;
};

}  // namespace

TEST_F(SkinContract, EveryNamedPanelMenuAndControlExistsWithItsClass) {
  EXPECT_EQ(m_doc.GetRoot()->GetAttribute("version"), "2.5.3.0");
  for (const char* name : kResources) EXPECT_NE(resource(name), nullptr) << name;
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    wxXmlNode* control = child(resource(row.panel), row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAttribute("class"), row.xrcClass);
  }
  for (const char* entry : kFaceMenuEntries) EXPECT_NE(child(resource("IDS_POPUP_ON_MODULE_FACE"), entry), nullptr) << entry;
}

TEST_F(SkinContract, EveryPictureTheCodeNamesExists) {
  for (const char* name : kImages) EXPECT_TRUE(exists(name)) << name;
  // The chooser's category keys take the skin types of the engine's category list.
  std::vector<qelModuleCategory> categories;
  qelModuleRegistry::loadModuleCoreCategories(categories);
  for (const qelModuleCategory& c : categories)
    EXPECT_TRUE(exists("pushbutton_off_" + std::to_string(c.buttonType) + ".png")) << c.name;
}

// Every skinned control in a layout finds the pictures of its type, and sits inside its
// panel clear of the drag zones at both ends.
TEST_F(SkinContract, EveryLayoutControlFindsItsPicturesAndStaysOutOfTheDragZones) {
  for (const auto& [name, node] : m_resources) {
    if (node->GetAttribute("class") != "wxPanel") continue;
    SCOPED_TRACE(name);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(param(node, "size", "").c_str(), "%d,%d", &w, &h), 2);
    EXPECT_EQ(w, 750);
    EXPECT_TRUE(h > 0 && h % 64 == 0) << h;
    for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
      if (c->GetName() != "object") continue;
      const std::string cls = c->GetAttribute("class").utf8_string();
      const std::string id = c->GetAttribute("name").utf8_string();
      SCOPED_TRACE(id);
      const std::string folder = param(c, "BITMAP_PATH", "");
      const bool upperType = cls == "qelTextDisplay" || cls == "qelGraph";
      const std::string type = param(c, upperType ? "TYPE" : "Type", "0");
      EXPECT_TRUE(folder.empty() || folder == "skins") << folder;
      std::vector<std::string> wanted;
      if (cls == "qelKnob") wanted = {"knob_back_" + type + ".png", "knob_rotate_" + type + ".png", "knob_overlay_" + type + ".png"};
      if (cls == "qelPushButton") wanted = {"pushbutton_off_" + type + ".png"};
      if (cls == "qelPerspectiveButton") wanted = {"perspectivebutton_off_" + type + ".png"};
      if (cls == "qelFilmStripControl" || cls == "qelFilmStripControl2") wanted = {"filmstrip_" + type + ".png"};
      if (cls == "qelSimpleProgress") wanted = {"progress_min_" + type + ".png", "progress_max_" + type + ".png"};
      if (cls == "qelTextDisplay") wanted = {"textdisplay_background_" + type + ".png"};
      if (cls == "qelGraph") wanted = {"graph_highlight_" + type + ".jpg", "graph_circle_" + type + ".jpg"};
      for (const std::string& image : wanted) EXPECT_TRUE(exists(image)) << image;
      int x = -1, y = -1;
      ASSERT_EQ(std::sscanf(param(c, "pos", "").c_str(), "%d,%d", &x, &y), 2);
      EXPECT_TRUE(x >= 32 && x < 718 && y >= 0 && y < h) << x << "," << y;
    }
  }
}

TEST_F(SkinContract, EveryModuleTypeHasItsLogoDescriptionAndPanel) {
  ASSERT_EQ(qelModuleRegistry::stockTypes().size(), static_cast<size_t>(qelModuleRegistry::kStockTypeCount));
  for (const auto& stock : qelModuleRegistry::stockTypes()) {
    const std::string type(stock.name);
    SCOPED_TRACE(type);
    EXPECT_TRUE(exists(type + "_logo.jpg"));
    // The simple compressor's background is named short; the two-tap delay shares the tap
    // delay's layout.
    EXPECT_TRUE(exists(type == "compressor_simple" ? std::string("comp_simple_background.jpg")
                                                   : type + "_background.jpg"));
    qelTextFile ini;
    ASSERT_TRUE(ini.Open(wxString::FromUTF8(kSkins + "/" + type + ".ini")));
    std::string name, description;
    EXPECT_TRUE(ini.readEntry("", "Module name", &name, true));
    EXPECT_TRUE(ini.readEntry("", "Description", &description, true));
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(description.empty());
    std::string upper = type;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The Oberlin amp's layout is named otherwise; the two-tap delay shares the tap delay's.
    std::string layout = "IDS_" + upper + "_GUI";
    if (type == "amp_brennixOberlin") layout = "IDS_AMP_BRENNIXOBR_GUI";
    if (type == "delay2") layout = "IDS_DELAY_GUI";
    EXPECT_NE(resource(layout), nullptr);
  }
}

// Plain face buttons fit the 18-pixel grid; perspective faces are four times the shape strip's frame.
TEST_F(SkinContract, FaceButtonsFitTheirGrid) {
  const qelBitmap strip(wxString::FromUTF8(kSkins + "/filmstrip_100.png"), wxBITMAP_TYPE_ANY);
  ASSERT_GT(strip.m_iWidth, 0);
  EXPECT_EQ(strip.m_iHeight % (2 * strip.m_iWidth), 0);
  for (int type : {84, 85, 80, 95, 81, 82}) {
    const qelBitmap b(wxString::FromUTF8(kSkins + "/pushbutton_off_" + std::to_string(type) + ".png"), wxBITMAP_TYPE_ANY);
    EXPECT_TRUE(b.m_iWidth > 0 && b.m_iWidth <= 18 && b.m_iHeight <= 18) << type;
  }
  for (int type : {1, 6, 7, 95, 8, 9}) {
    const qelBitmap b(wxString::FromUTF8(kSkins + "/perspectivebutton_off_" + std::to_string(type) + ".png"),
                      wxBITMAP_TYPE_ANY);
    EXPECT_EQ(b.m_iWidth / 4, strip.m_iWidth) << type;
  }
}

// The real controls load the header's layout from the shipped file.
TEST_F(SkinContract, TheHeaderLoadsIntoRealControls) {
  if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(qelLoadShippedSkin());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "skin", wxPoint(0, 0), wxSize(800, 300));
  wxPanel* header = wxXmlResource::Get()->LoadPanel(frame, "IDS_CHAINHEADERPANEL");
  ASSERT_NE(header, nullptr);
  for (const ControlRow& row : kControls) {
    if (std::string(row.panel) != "IDS_CHAINHEADERPANEL") continue;
    wxWindow* w = header->FindWindow(XRCID(row.name));
    ASSERT_NE(w, nullptr) << row.name;
    EXPECT_EQ(w->GetClassInfo()->GetClassName(), wxString(row.xrcClass)) << row.name;
  }
  auto* knob = dynamic_cast<qelKnob*>(header->FindWindow(XRCID("IDS_INPUT_LEVEL")));
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetBestSize(), wxSize(48, 48));
  wxMenu* menu = wxXmlResource::Get()->LoadMenu("IDS_POPUP_ON_MODULE_FACE");
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->FindItem(XRCID("IDS_FORCE_MONO")), nullptr);
  delete menu;
  frame->Destroy();
  qelUnloadShippedSkin();
}
