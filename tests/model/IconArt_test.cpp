// The icon artwork: every icon of the shared image list has its drawing in the resource folder,
// drawn on the one 16x16 grid the lists and toolbars use.
#include <gtest/gtest.h>

#include <string>

#include "model/ImageList.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"

TEST(IconArt, EveryImageListIconHasASixteenPixelDrawing)
{
    CImageList list;
    list.Build();
    ASSERT_FALSE(list.IconIds().empty());
    for (int id : list.IconIds()) {
        SCOPED_TRACE(id);
        const std::string path = JoinPath(JoinPath(GetResourceFolder(), "icons"), std::to_string(id) + ".svg");
        std::string text;
        ASSERT_TRUE(ReadTextFileBounded(path, 16 * 1024, text)) << path;
        EXPECT_EQ(text.rfind("<svg ", 0), 0u);
        EXPECT_NE(text.find("viewBox=\"0 0 16 16\""), std::string::npos);
        EXPECT_NE(text.find("</svg>"), std::string::npos);
    }
}
