#include "gui/framework/chooser/chooseModuleDialog.h"

#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/framework/chooser/qelModuleChooserModel.h"
#include "gui/framework/chooser/qelModuleDescription.h"
#include "gui/framework/chooser/qelVisibleScrollBar.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/skin/qelBitmap.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
using Model = qelModuleChooserModel;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(chooseModuleDialog, wxDialog);

wxBEGIN_EVENT_TABLE(chooseModuleDialog, wxDialog)
  EVT_COMMAND_RANGE(Model::kSelectIdBase, Model::kSelectIdBase + 999, wxEVT_BUTTON, chooseModuleDialog::OnSelectButton)
  EVT_COMMAND_RANGE(Model::kCategoryIdBase, Model::kCategoryIdBase + 999, wxEVT_BUTTON,
                    chooseModuleDialog::OnCategoryButton)
wxEND_EVENT_TABLE()

chooseModuleDialog::chooseModuleDialog() = default;

chooseModuleDialog::chooseModuleDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& position, const wxSize& size, long style) {
  Create(parent, id, caption, position, size, style);
}

bool chooseModuleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                                const wxSize& size, long style) {
  m_iResult = -1;
  m_pListPanel = nullptr;
  m_bCentred = false;
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
  CreateControls();
  qelDialogEscape::attach(*this);
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void chooseModuleDialog::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  m_pCategoryBar = new wxBoxSizer(wxHORIZONTAL);
  column->Add(m_pCategoryBar, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_pScrolledWindow = new wxScrolledWindow(this, kScrolledWindowId, wxDefaultPosition, wxSize(-1, 512),
                                           wxBORDER_NONE | wxVSCROLL, "panel");
  m_pScrolledWindow->SetBackgroundColour(wxColour(255, 255, 255));
  m_pScrolledWindow->SetScrollbars(1, 1, 0, 0);
  // A longer category than the list's height must show that it scrolls.
  qelShowVerticalScrollBarAlways(m_pScrolledWindow);
  column->Add(m_pScrolledWindow, 0, wxEXPAND | wxALL, 5);
  column->Add(400, 1, 0, wxALIGN_CENTER_HORIZONTAL, 0);
}

void chooseModuleDialog::setModuleCores(const std::vector<qelModuleCategory>& categories,
                                        const std::vector<MODULE_CORE_INFO>& modules, int first) {
  m_categories = categories;
  m_modules = modules;
  if (first != -1) Model::setSelectedCategory(first);
  for (const qelModuleCategory& c : m_categories) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_pCategoryBar->Add(box, 0, wxALIGN_CENTER_VERTICAL, 0);
    const int id = Model::kCategoryIdBase + c.id;
    auto* button = new qelPushButton(this, id, wxDefaultPosition, wxSize(64, 64), wxBORDER_NONE,
                                     wxDefaultValidator, "control");
    button->setType(c.buttonType);
    button->setTipFormat(wxString(), false);
    button->setSkinPath("skins");
    button->loadSkin();
    button->m_iGroup = 1;
    button->setHslModifiers(wxString());
    button->m_bSticky = true;
    box->Add(button, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    auto* label = new qelStaticText(this, wxID_ANY, wxDefaultPosition, wxSize(64, 14), wxBORDER_NONE,
                                    wxDefaultValidator, "control");
    label->setAdditionalIdInt(id);
    label->setLabel(wxString::FromUTF8(c.name));
    label->redraw(false);
    box->Add(label, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  }
  Fit();
  Layout();
  selectCategory(Model::selectedCategory());
}

void chooseModuleDialog::selectCategory(int id) {
  if (auto* button = dynamic_cast<qelPushButton*>(FindWindow(Model::kCategoryIdBase + id)))
    button->setPressed(true, false);
  PopulateScrollWindow();
}

void chooseModuleDialog::PopulateScrollWindow() {
  m_pScrolledWindow->Scroll(0, 0);
  Freeze();
  if (m_pListPanel) m_pListPanel->Destroy();
  m_pListPanel = new wxPanel(m_pScrolledWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_NONE | wxTAB_TRAVERSAL, "panel");
  const int width = m_iScreenWidthOverride > 0 ? m_iScreenWidthOverride : wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
  m_iColumns = Model::columnsFor(width);
  QEL_LOG(QEL_LOG_STATUS, "Screen width is %d pixels. Using %d columns in module chooser", width, m_iColumns);
  auto* grid = new wxFlexGridSizer(m_iColumns, 0, 0);
  m_pListPanel->SetSizer(grid);
  for (int index : Model::shownModules(m_categories, m_modules, Model::selectedCategory()))
    if (wxPanel* entry = addModuleEntry(m_pListPanel, index)) grid->Add(entry, 0, 0, 0);
  m_pListPanel->Fit();
  m_pListPanel->Layout();
  const wxSize size = m_pListPanel->GetSize();
  m_pScrolledWindow->SetVirtualSize(size);
  m_pScrolledWindow->SetMinSize(wxSize(size.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X), 512));
  m_pScrolledWindow->SetScrollbars(10, 1, 1, size.y);
  Thaw();
  Fit();
  Layout();
  Refresh();
  Update();
  if (!m_bCentred) {
    CentreOnScreen(wxBOTH);
    m_bCentred = true;
  }
}

wxPanel* chooseModuleDialog::addModuleEntry(wxPanel* listPanel, int moduleIndex) {
  if (moduleIndex < 0 || moduleIndex >= static_cast<int>(m_modules.size())) return nullptr;
  const MODULE_CORE_INFO& info = m_modules[static_cast<size_t>(moduleIndex)];
  if (!info.available) return nullptr;
  const std::string& type = info.sname;

  auto* entry = new wxPanel(listPanel, wxID_ANY, wxPoint(0, 0), wxSize(400, -1), wxBORDER_NONE | wxTAB_TRAVERSAL,
                            "panel");
  entry->SetBackgroundColour(wxColour(255, 255, 255));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  entry->SetSizer(outer);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  outer->Add(row, 0, 0, 0);

  auto* logo = new qelStaticBitmap(entry, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                   "control");
  const std::string logoFile = "skins/" + type + "_logo.jpg";
  if (!wxFileName::FileExists(qelSkinFile("/" + logoFile))) {
    qelMessage(kQelBoxOkError, "jpg logo for module %s does not exist.", type.c_str());
    logo->setBitmapFile("skins/no_logo.jpg");
  } else {
    logo->setBitmapFile(wxString::FromUTF8(logoFile));
  }
  if (logo->m_pPicture && logo->m_pPicture->isUsable() && logo->m_pPicture->m_iWidth > 0) {
    logo->m_pPicture->drawBorder(wxColour(0, 0, 0));
    logo->SetMinSize(wxSize(logo->m_pPicture->m_iWidth, logo->m_pPicture->m_iHeight));
    logo->redraw(false);
    row->Add(logo, 0, wxALL, 5);
  } else {
    logo->Destroy();
  }

  auto* texts = new wxBoxSizer(wxVERTICAL);
  row->Add(texts, 0, 0, 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  texts->Add(buttons, 0, 0, 0);
  buttons->Add(new wxButton(entry, Model::kSelectIdBase + moduleIndex, "Select", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button"),
               0, wxALL, 5);

  std::string name;
  std::string description;
  const qelModuleDescription found = qelModuleDescription::read(type, type, "No description available");
  if (found.opened) {
    name = qelModuleDescription::withSigns(found.name);
    description = qelModuleDescription::withSigns(found.description);
  } else if (found.exists) {
    QEL_LOG(QEL_LOG_ERROR, "Could not open %s", qelModuleDescription::pathFor(type).c_str());
  } else {
    QEL_LOG(QEL_LOG_WARNING, "Could not find ini file. Couldn't release filelock?");
    // One box per process: a skin without descriptions would raise one per module.
    if (Model::firstMissingDescription())
      qelMessage(kQelBoxOkError, "*.ini file for module %s does not exist.", type.c_str());
    const std::string help = Model::helpPageFor(type);
    if (!help.empty()) wxLaunchDefaultBrowser(wxString::FromUTF8(help));
  }

  auto* nameLabel = new wxStaticText(entry, wxID_ANY, wxString::FromUTF8(name), wxDefaultPosition, wxDefaultSize, 0,
                                     "staticText");
  nameLabel->Wrap(250);
  buttons->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* descriptionLabel = new wxStaticText(entry, wxID_ANY, "Description: " + wxString::FromUTF8(description),
                                            wxDefaultPosition, wxDefaultSize, 0, "staticText");
  descriptionLabel->Wrap(250);
  texts->Add(descriptionLabel, 0, wxALL, 5);

  entry->Fit();
  entry->Layout();
  return entry;
}

void chooseModuleDialog::OnCategoryButton(wxCommandEvent& event) {
  Model::setSelectedCategory(event.GetId() - Model::kCategoryIdBase);
  selectCategory(Model::selectedCategory());
}

void chooseModuleDialog::OnSelectButton(wxCommandEvent& event) {
  m_iResult = event.GetId() - Model::kSelectIdBase;
  if (IsModal()) EndModal(-1);
}
