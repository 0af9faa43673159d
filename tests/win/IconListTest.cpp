// Image lists made straight from the icons' pixels must draw as those the system
// makes from the icons, at every size the program asks for.
#include <gtest/gtest.h>

#include <vector>

#include "app/res/resource.h"
#include "platform/IconList.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// The pixels of one image of the list drawn over a plain background.
std::vector<unsigned char> drawn(HIMAGELIST list, int index, int size, COLORREF background)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    GdiFlush();
    const auto* begin = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> pixels(begin, begin + static_cast<std::size_t>(size) * size * 4);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

class IconListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = LoadLibraryExA((ExeDir() + "\\WinInfo.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(program_, nullptr);
    }
    void TearDown() override
    {
        if (program_) FreeLibrary(program_);
    }

    // The list as the system makes it: each icon loaded at the size, then added.
    UniqueImageList bySystem(const std::vector<int>& ids, int size) const
    {
        UniqueImageList list(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(ids.size()), 0));
        for (int id : ids) {
            HICON icon = static_cast<HICON>(LoadImageA(program_, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
            ImageList_AddIcon(list.get(), icon);
            DestroyIcon(icon);
        }
        return list;
    }

    HMODULE program_ = nullptr;
};

TEST_F(IconListTest, DrawsAsTheSystemsListAtEverySize)
{
    const std::vector<int> ids = {IDI_TAB_GENERAL,   IDI_TAB_STARTUP, IDI_TAB_AUTORUN,  IDI_TAB_PROCESSES,
                                  IDI_TAB_INSTALLED, IDI_TAB_DRIVES,  IDI_TAB_PRINTERS, IDI_TAB_TCP,
                                  IDI_TAB_TOOLS,     IDI_REFRESH,     IDI_EXIT,         IDI_MAINICON};
    // 96 to 192 DPI; 168 asks for 28 pixels, a size the icons do not have.
    for (UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
        const int size = MulDiv(16, static_cast<int>(dpi), 96);
        const UniqueImageList made = IconImageList(program_, ids, 16, dpi);
        const UniqueImageList reference = bySystem(ids, size);
        ASSERT_EQ(ImageList_GetImageCount(made.get()), static_cast<int>(ids.size())) << dpi;
        int width = 0, height = 0;
        ImageList_GetIconSize(made.get(), &width, &height);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(40, 200, 90)})
                EXPECT_EQ(drawn(made.get(), i, size, background), drawn(reference.get(), i, size, background))
                    << "icon " << ids[static_cast<std::size_t>(i)] << " at " << dpi << " DPI";
    }
}

TEST_F(IconListTest, NoIconsAndMissingIcons)
{
    EXPECT_EQ(ImageList_GetImageCount(IconImageList(program_, {}, 16, 96).get()), 0);
    // An icon the program lacks takes no place, as the system's list does it.
    const UniqueImageList list = IconImageList(program_, {IDI_TAB_GENERAL, 4242}, 16, 96);
    EXPECT_EQ(ImageList_GetImageCount(list.get()),
              ImageList_GetImageCount(bySystem({IDI_TAB_GENERAL, 4242}, 16).get()));
}

} // namespace
