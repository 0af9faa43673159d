/*
 * Converts the three fixed ZIP records between little-endian bytes and structs. It computes CRC-32
 * over buffers through zlib, or one byte at a time from a table built at compile time. It packs
 * calendar fields into MS-DOS time and date words and matches names against * and ? patterns. Each
 * parser reads the same offsets its Append counterpart writes, so a record parsed from appended
 * bytes comes back field for field.
 */
#include "ziplibs/format/ZipRecords.h"

#include <array>

#include <zlib.h>

namespace zipfmt {

// Reads fields at fixed offsets and needs at least kLocalHeaderSize readable bytes at p. On a
// wrong signature it returns false before touching h, so h keeps its earlier values.
bool ParseLocalHeader(const unsigned char* p, LocalHeader& h)
{
    if (Get32(p) != kLocalSignature) return false;
    h.versionNeeded = Get16(p + 4);
    h.flags = Get16(p + 6);
    h.method = Get16(p + 8);
    h.time = Get16(p + 10);
    h.date = Get16(p + 12);
    h.crc = Get32(p + 14);
    h.compressedSize = Get32(p + 18);
    h.size = Get32(p + 22);
    h.nameLength = Get16(p + 26);
    h.extraLength = Get16(p + 28);
    return true;
}

// Same rule with kCentralHeaderSize bytes. The name, extra field and comment after the fixed part
// are left to the caller, which sizes them from the three length fields.
bool ParseCentralHeader(const unsigned char* p, CentralHeader& h)
{
    if (Get32(p) != kCentralSignature) return false;
    h.versionMadeBy = Get16(p + 4);
    h.versionNeeded = Get16(p + 6);
    h.flags = Get16(p + 8);
    h.method = Get16(p + 10);
    h.time = Get16(p + 12);
    h.date = Get16(p + 14);
    h.crc = Get32(p + 16);
    h.compressedSize = Get32(p + 20);
    h.size = Get32(p + 24);
    h.nameLength = Get16(p + 28);
    h.extraLength = Get16(p + 30);
    h.commentLength = Get16(p + 32);
    h.diskStart = Get16(p + 34);
    h.internalAttributes = Get16(p + 36);
    h.externalAttributes = Get32(p + 38);
    h.localOffset = Get32(p + 42);
    return true;
}

// Reads only the fixed kEndRecordSize bytes; the archive comment after them is the caller's to
// read, using commentLength.
bool ParseEndRecord(const unsigned char* p, EndRecord& h)
{
    if (Get32(p) != kEndSignature) return false;
    h.disk = Get16(p + 4);
    h.directoryDisk = Get16(p + 6);
    h.diskEntries = Get16(p + 8);
    h.totalEntries = Get16(p + 10);
    h.directorySize = Get32(p + 12);
    h.directoryOffset = Get32(p + 16);
    h.commentLength = Get16(p + 20);
    return true;
}

// Writes the fields in the order and widths the parser reads them, adding kLocalHeaderSize bytes.
// The name and extra data are not appended here and must follow with exactly the lengths set in h.
void AppendLocalHeader(Bytes& out, const LocalHeader& h)
{
    Put32(out, kLocalSignature);
    Put16(out, h.versionNeeded);
    Put16(out, h.flags);
    Put16(out, h.method);
    Put16(out, h.time);
    Put16(out, h.date);
    Put32(out, h.crc);
    Put32(out, h.compressedSize);
    Put32(out, h.size);
    Put16(out, h.nameLength);
    Put16(out, h.extraLength);
}

void AppendCentralHeader(Bytes& out, const CentralHeader& h)
{
    Put32(out, kCentralSignature);
    Put16(out, h.versionMadeBy);
    Put16(out, h.versionNeeded);
    Put16(out, h.flags);
    Put16(out, h.method);
    Put16(out, h.time);
    Put16(out, h.date);
    Put32(out, h.crc);
    Put32(out, h.compressedSize);
    Put32(out, h.size);
    Put16(out, h.nameLength);
    Put16(out, h.extraLength);
    Put16(out, h.commentLength);
    Put16(out, h.diskStart);
    Put16(out, h.internalAttributes);
    Put32(out, h.externalAttributes);
    Put32(out, h.localOffset);
}

void AppendEndRecord(Bytes& out, const EndRecord& h)
{
    Put32(out, kEndSignature);
    Put16(out, h.disk);
    Put16(out, h.directoryDisk);
    Put16(out, h.diskEntries);
    Put16(out, h.totalEntries);
    Put32(out, h.directorySize);
    Put32(out, h.directoryOffset);
    Put16(out, h.commentLength);
}

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t n)
{
    const auto* bytes = static_cast<const Bytef*>(data);
    // zlib takes 32-bit lengths.
    while (n > 0) {
        // Chunks keep each length within uInt. With n of three GiB the loop makes three 1 GiB
        // calls, each seeded with the previous CRC, which gives the same value as one pass. With n
        // zero, crc comes back unchanged.
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, bytes, chunk));
        bytes += chunk;
        n -= chunk;
    }
    return crc;
}

namespace {
// Builds the 256 entries at compile time: each index is shifted right eight times, with the
// constant folded in whenever the low bit was set.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();
} // namespace

// Folds one byte into crc with a single table lookup. No inversion is applied at either end, so
// any conditioning of the value stays with the caller.
std::uint32_t Crc32Byte(std::uint32_t crc, unsigned char byte) { return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second)
{
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // A year before 1980 turns the whole stamp into the earliest one the format holds, rather than
    // clamping the year alone and keeping a month and day from another year.
    if (year < 1980) {
        year = 1980;
        month = 1;
        day = 1;
        hour = minute = second = 0;
    }
    year = clamp(year, 1980, 2107);
    DosTime t;
    // The year goes into the top seven bits as an offset from 1980, so 2107 gives 127, the largest
    // they hold. The month sits in four bits above the five day bits.
    t.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (clamp(month, 1, 12) << 5) | clamp(day, 1, 31));
    // Seconds are stored halved, so 59 becomes 29 and a read-back value is always even. The hour
    // takes five bits and the minute six.
    t.time = static_cast<std::uint16_t>((clamp(hour, 0, 23) << 11) | (clamp(minute, 0, 59) << 5) |
                                        (clamp(second, 0, 59) / 2));
    return t;
}

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

// Example: pattern "a*c", name "abbc". The a matches, and the star records starP=1, starN=1. The c
// fails on b twice, and each time the star absorbs one more character (n=2, then n=3). Then c
// matches, n reaches 4, and p equals the pattern size, so the result is true.
bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative match with one backtrack point: linear memory, no recursion on hostile patterns.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

} // namespace zipfmt
