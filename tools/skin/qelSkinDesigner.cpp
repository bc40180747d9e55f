/*
 * Produces the complete skin in one pass, first gathering and checking a description, then
 * painting and writing from it. The panel files are parsed into one description object, which the
 * knob ranges and the module table then amend in place. The steps that can reject the input come
 * before the output object is created, so a faulty description ends the run with nothing written.
 * After that the art writers share the output object, whose list of file names is checked for
 * duplicates at the end.
 */
#include "skin/qelSkinDesigner.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>

#include "skin/qelSkinAmpArt.h"
#include "skin/qelSkinControlArt.h"
#include "skin/qelSkinDescription.h"
#include "skin/qelSkinEffectArt.h"
#include "skin/qelSkinFrameworkArt.h"
#include "skin/qelSkinKnobRanges.h"
#include "skin/qelSkinModuleArt.h"
#include "skin/qelSkinOutput.h"
#include "skin/qelSkinPanelArt.h"
#include "skin/qelSkinPanelLayout.h"
#include "skin/qelSkinStartupArt.h"
#include "skin/qelSkinTubeConfigArt.h"
#include "skin/qelSkinTweakArt.h"
#include "skin/qelSkinXrcWriter.h"

namespace {

bool readDescriptions(const std::string& folder, qelSkinDescription& description, std::string& error) {
  wxArrayString names;
  if (!wxDir::Exists(wxString::FromUTF8(folder))) {
    error = "no panel descriptions in " + folder;
    return false;
  }
  wxDir::GetAllFiles(wxString::FromUTF8(folder), &names, "*.panel", wxDIR_FILES);
  // The directory listing comes in no fixed order, and parsing order decides the order of panels
  // and menus, so the names are sorted to make repeated runs agree.
  names.Sort();
  for (const wxString& name : names) {
    wxFFile file(name, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
      error = "cannot read " + name.utf8_string();
      return false;
    }
    const std::string source = wxFileName(name).GetFullName().utf8_string();
    // Each file adds to the same description. The first one that fails to parse ends the reading.
    if (!description.parse(text.utf8_string(), source, error)) return false;
  }
  return true;
}

// Every panel's labels and controls must be readable and clear of each other.
bool layoutSound(const qelSkinDescription& description, std::string& error) {
  // Faults of all panels are gathered, one per line, so a single run shows everything that has to
  // be moved.
  std::string faults;
  for (const qelSkinPanel& panel : description.panels())
    for (const std::string& fault : qelSkinPanelLayout::faults(panel)) faults += (faults.empty() ? "" : "\n") + fault;
  if (!faults.empty()) error = faults;
  return faults.empty();
}

}  // namespace

bool qelSkinDesigner::design(const std::string& panelsFolder, const std::string& outFolder,
                             std::vector<std::string>& files, std::string& error) {
  // wxImage takes ownership of an added handler and keeps it for the whole process, so a handler
  // is added only when none is registered for its format.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
  qelSkinDescription description;
  if (!readDescriptions(panelsFolder, description, error)) return false;
  // This must run before qelSkinModuleArt::describe, which adds plain panels for types without
  // one. Such a panel could carry the id of a bound layout and hide that its block is absent.
  if (!qelSkinKnobRanges::everyLayoutDescribed(description, error)) return false;
  if (!qelSkinKnobRanges::fill(description, error)) return false;
  if (!qelSkinModuleArt::describe(description, error)) return false;
  // Checked last so that the lettering of the generated module panels is measured too.
  if (!layoutSound(description, error)) return false;
  qelSkinOutput out(outFolder);
  out.text(kXrcName, qelSkinXrcWriter::write(description));
  for (const qelSkinPanel& panel : description.panels())
    if (!panel.background.empty()) out.jpeg(panel.background, *qelSkinPanelArt::background(panel));
  qelSkinStartupArt::write(out);
  qelSkinFrameworkArt::write(out);
  qelSkinControlArt::write(out);
  qelSkinModuleArt::write(out);
  qelSkinTweakArt::write(out);
  qelSkinTubeConfigArt::write(out);
  qelSkinAmpArt::write(out);
  qelSkinEffectArt::write(out, description);
  files = out.files();
  std::sort(files.begin(), files.end());
  // Two art writers using the same name would overwrite each other's picture. adjacent_find
  // compares neighbours only, so it depends on the sort above.
  if (std::adjacent_find(files.begin(), files.end()) != files.end()) {
    error = "a file is written twice: " + *std::adjacent_find(files.begin(), files.end());
    return false;
  }
  if (!out.ok()) error = "could not write every file into " + outFolder;
  return out.ok();
}
