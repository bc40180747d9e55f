#include <wx/wx.h>

#include "platform/qelProduct.h"

// Minimal window until the host application takes over start-up.
class qelMinimalApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tessaron Jyx - Live Host", wxDefaultPosition, wxSize(640, 480));
    auto* menu = new wxMenu;
    menu->Append(wxID_EXIT, "E&xit");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&File");
    frame->SetMenuBar(bar);
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->Close(true); }, wxID_EXIT);
    frame->Centre();
    frame->Show(true);
    return true;
  }
};

wxIMPLEMENT_APP(qelMinimalApp);
