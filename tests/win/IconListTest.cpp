// Image lists made straight from the icons' pixels must draw as those the system
// makes from the icons, at every size the program asks for.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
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

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// The RGBA pixels, top row first, of a PNG image as the icon files store them
// (8-bit RGBA, rows without a filter); empty when it is not such a PNG.
std::vector<unsigned char> pngPixels(const unsigned char* bytes, std::size_t length, int size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < 8 || std::memcmp(bytes, signature, 8) != 0) return {};
    std::string compressed;
    for (std::size_t at = 8; at + 12 <= length;) {
        const std::uint32_t chunk = bigEndian(bytes + at);
        if (chunk > length - at - 12) return {};
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0)
            compressed.append(reinterpret_cast<const char*>(bytes + at + 8), chunk);
        at += 12 + std::size_t{chunk};
    }
    const std::size_t stride = static_cast<std::size_t>(size) * 4;
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(size));
    uLongf rawLength = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        rawLength != raw.size())
        return {};
    std::vector<unsigned char> pixels;
    for (int y = 0; y < size; ++y) {
        const unsigned char* row = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        if (row[0] != 0) return {}; // a filtered row: not what the icon files hold
        pixels.insert(pixels.end(), row + 1, row + 1 + stride);
    }
    return pixels;
}

// The colour and alpha of an icon as RGBA, top row first.
std::vector<unsigned char> iconPixels(HICON icon, int size)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (rows != size) return {};
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]); // BGRA to RGBA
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

// The window icon at 150% and 200% and the About box's picture come from the
// icons' large images, stored as PNG: the system must give exactly their pixels.
TEST_F(IconListTest, LargeImagesAreStoredAsPngAndLoadAsStored)
{
    for (int id : {IDI_MAINICON, IDI_TAB_GENERAL, IDI_TAB_TOOLS, IDI_REFRESH, IDI_EXIT}) {
        HRSRC group = FindResourceA(program_, MAKEINTRESOURCEA(id), RT_GROUP_ICON);
        ASSERT_NE(group, nullptr) << id;
        auto* directory = static_cast<PBYTE>(LockResource(LoadResource(program_, group)));
        for (int size : {48, 64}) {
            const int imageId = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            HRSRC image = FindResourceA(program_, MAKEINTRESOURCEA(imageId), RT_ICON);
            ASSERT_NE(image, nullptr) << id << " at " << size;
            const std::vector<unsigned char> stored =
                pngPixels(static_cast<const unsigned char*>(LockResource(LoadResource(program_, image))),
                          SizeofResource(program_, image), size);
            ASSERT_EQ(stored.size(), static_cast<std::size_t>(size) * size * 4)
                << id << " at " << size << ": not a PNG";

            const UniqueIcon icon(
                static_cast<HICON>(LoadImageA(program_, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0)));
            ASSERT_TRUE(icon) << id << " at " << size;
            EXPECT_EQ(iconPixels(icon.get(), size), stored) << id << " at " << size;
        }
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
