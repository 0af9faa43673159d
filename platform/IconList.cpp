/*
 * Builds image lists from icon resources. When every icon has a 32-bit image of exactly the wanted
 * size, exactImage finds those bytes in the resource, and addStrip copies them into one colour
 * strip and one mask strip, with rows flipped top-down. The strips are added with a single call.
 * Otherwise each icon is loaded by the system and added one by one.
 */
#include "platform/IconList.h"

#include <cstring>

#include "platform/Dpi.h"

namespace {

// The image of one icon at Size pixels, 32 bits a pixel: colour rows then mask
// rows, both from the bottom up, as the resource holds them.
const BITMAPINFOHEADER* exactImage(HMODULE module, int resourceId, int size)
{
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(resourceId), RT_GROUP_ICON);
    void* directory = group ? LockResource(LoadResource(module, group)) : nullptr;
    if (!directory) return nullptr;
    // The directory lookup picks the closest entry, which need not have the exact size or depth;
    // the checks below reject anything else.
    const int id = LookupIconIdFromDirectoryEx(static_cast<PBYTE>(directory), TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC icon = id ? FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON) : nullptr;
    const void* bytes = icon ? LockResource(LoadResource(module, icon)) : nullptr;
    if (!bytes) return nullptr;
    BITMAPINFOHEADER header;
    const DWORD length = SizeofResource(module, icon);
    if (length < sizeof header) return nullptr;
    std::memcpy(&header, bytes, sizeof header);
    // Mask rows hold one bit a pixel, padded to whole 32-bit words: 16 pixels give (16 + 31) / 32
    // * 4 = 4 bytes, and 48 pixels give 8.
    const DWORD maskStride = static_cast<DWORD>((size + 31) / 32 * 4);
    const DWORD needed = header.biSize + static_cast<DWORD>(size) * (static_cast<DWORD>(size) * 4 + maskStride);
    // The height counts colour and mask rows together, hence twice the size. With length checked
    // against needed (40 + 16 * (64 + 4) = 1128 bytes at 16 pixels), reading both parts stays
    // within the resource.
    if (header.biSize != sizeof header || header.biWidth != size || header.biHeight != 2 * size ||
        header.biPlanes != 1 || header.biBitCount != 32 || header.biCompression != BI_RGB || header.biClrUsed != 0 ||
        length < needed)
        return nullptr;
    return static_cast<const BITMAPINFOHEADER*>(bytes);
}

// Under wine every icon object costs milliseconds, felt at the window's start:
// here the pixels and masks go into one strip each, added to the list at once.
bool addStrip(HIMAGELIST list, const std::vector<const BITMAPINFOHEADER*>& images, int size)
{
    const int count = static_cast<int>(images.size());
    BITMAPINFO colourInfo{};
    // A negative height makes the strip top-down, so its row y is the screen's row y and the
    // resource's rows must be flipped.
    colourInfo.bmiHeader = {sizeof(BITMAPINFOHEADER), size * count, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* colourBits = nullptr;
    UniqueBitmap colour(CreateDIBSection(nullptr, &colourInfo, DIB_RGB_COLORS, &colourBits, nullptr, 0));
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } maskInfo{{sizeof(BITMAPINFOHEADER), size * count, -size, 1, 1, BI_RGB, 0, 0, 0, 2, 2},
               {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    void* maskBits = nullptr;
    UniqueBitmap mask(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&maskInfo), DIB_RGB_COLORS, &maskBits, nullptr, 0));
    if (!colour || !mask || !colourBits || !maskBits) return false;

    const std::size_t stripStride = static_cast<std::size_t>(size) * count * 4;
    const std::size_t stripMaskStride = static_cast<std::size_t>((size * count + 31) / 32 * 4);
    const std::size_t maskStride = static_cast<std::size_t>((size + 31) / 32 * 4);
    auto* stripColour = static_cast<unsigned char*>(colourBits);
    auto* stripMask = static_cast<unsigned char*>(maskBits);
    // All mask bits start clear (opaque); only the set bits of each icon are copied in.
    std::memset(stripMask, 0, stripMaskStride * static_cast<std::size_t>(size));
    for (int k = 0; k < count; ++k) {
        const auto* pixels = reinterpret_cast<const unsigned char*>(images[k]) + images[k]->biSize;
        const unsigned char* maskRows = pixels + static_cast<std::size_t>(size) * size * 4;
        for (int y = 0; y < size; ++y) {
            const std::size_t from = static_cast<std::size_t>(size - 1 - y); // the resource's rows run upwards
            std::memcpy(stripColour + y * stripStride + static_cast<std::size_t>(k) * size * 4,
                        pixels + from * size * 4, static_cast<std::size_t>(size) * 4);
            for (int x = 0; x < size; ++x) {
                if (!(maskRows[from * maskStride + x / 8] & (0x80 >> (x % 8)))) continue;
                const int at = k * size + x;
                // The icon's pixel x lands at strip column k * size + x: at size 16, k = 1 and x =
                // 3 give column 19, which is byte 2, bit 0x10.
                stripMask[y * stripMaskStride + at / 8] |= static_cast<unsigned char>(0x80 >> (at % 8));
            }
        }
    }
    // ImageList_Add returns the index of the first image it added, which is 0 on the empty list
    // when it succeeds.
    return ImageList_Add(list, colour.get(), mask.get()) == 0;
}

} // namespace

UniqueImageList IconImageList(HMODULE module, const std::vector<int>& resourceIds, int size96, UINT dpi)
{
    const int size = ScaleForDpi(size96, dpi);
    const int count = static_cast<int>(resourceIds.size());
    UniqueImageList list(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, count, 0));
    if (!list) return list;
    std::vector<const BITMAPINFOHEADER*> images;
    for (int id : resourceIds)
        if (const BITMAPINFOHEADER* image = exactImage(module, id, size)) images.push_back(image);
    if (count > 0 && static_cast<int>(images.size()) == count && addStrip(list.get(), images, size)) return list;

    // Clears whatever a failed strip may have added, so that the indexes match resourceIds.
    ImageList_RemoveAll(list.get());
    for (int id : resourceIds) {
        const UniqueIcon icon(
            static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
        // The image list keeps its own copy of each icon.
        ImageList_AddIcon(list.get(), icon.get());
    }
    return list;
}
