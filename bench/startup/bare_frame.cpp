// The baseline of the start-up measure: the least a wx program does to show a frame.
#include <wx/app.h>
#include <wx/frame.h>

class CBareApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Bare wx frame"), wxDefaultPosition,
                                  wxSize(900, 640));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CBareApp);
