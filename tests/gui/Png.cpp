/*
 * Encodes a top-down 24-bit RGB buffer as a minimal PNG file and writes it to disk. WritePng puts
 * a zero filter byte before each row and deflates all rows in one zlib call. It then appends the
 * signature and the IHDR, IDAT and IEND chunks through chunk, which uses putBig32 for each chunk's
 * big-endian length and CRC fields.
 */
#include "tests/gui/Png.h"

#include <zlib.h>

#include <cstdio>

namespace {

void putBig32(std::vector<uint8_t>& out, uint32_t value)
{
    // Writes the most significant byte first, as PNG requires, so 258 becomes the four bytes 00 00
    // 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBig32(out, static_cast<uint32_t>(data.size()));
    // start marks where the type field begins, so the CRC covers the type and the data but not the
    // length before them.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> raw;
    // Each row takes one filter byte plus three bytes per pixel, so a 2x1 image needs 1 + 6 = 7
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        const uint8_t* row = rgb.data() + static_cast<size_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    // compressBound gives the worst-case size. compress2 then overwrites packedSize with the real
    // length, which the resize below trims the buffer to.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The file is closed even when the write fell short, and a failing fclose also makes the
    // result false.
    return std::fclose(out) == 0 && ok;
}
