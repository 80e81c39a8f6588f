// The icon artwork as the program draws it: every drawing in the resource folder loads through
// wxBitmapBundle and renders at 16x16 with something visible; the empty icon stays empty.
#include <string>

#include <wx/bmpbndl.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "platform/DataPaths.h"
#include "ui/UiTest.h"

TEST(IconArt, EveryDrawingRendersAtSixteenPixels)
{
    const wxString folder = wxString::FromUTF8(JoinPath(GetResourceFolder(), "icons"));
    wxArrayString files;
    ASSERT_GT(wxDir::GetAllFiles(folder, &files, "*.svg", wxDIR_FILES), 50u);
    for (const wxString& file : files) {
        SCOPED_TRACE(file.utf8_string());
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(file, wxSize(16, 16));
        ASSERT_TRUE(bundle.IsOk());
        const wxImage image = bundle.GetBitmap(wxSize(16, 16)).ConvertToImage();
        ASSERT_EQ(image.GetSize(), wxSize(16, 16));
        int visible = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (!image.HasAlpha() || image.GetAlpha(x, y) > 64)
                    ++visible;
        if (wxFileName(file).GetName() == "312")
            EXPECT_EQ(visible, 0);
        else
            EXPECT_GT(visible, 12);
    }
}
