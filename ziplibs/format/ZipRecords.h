// The records of the ZIP format (local header, central header, end record),
// little-endian helpers, CRC-32 and MS-DOS times. Pure code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ziplibs/format/ByteIo.h"

namespace zipfmt {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kDescriptorSignature = 0x08074B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56; // without its extensible data
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kEncryptionHeaderSize = 12;
constexpr std::size_t kMaxCommentLength = 0xFFFF;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8 = 0x0800;

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// Sizes and offsets that mean "look in the Zip64 record", and the limits below them.
constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Marker16 = 0xFFFF;
constexpr std::uint64_t kMaxSize32 = 0xFFFFFFFEull;
constexpr std::size_t kMaxEntries = 0xFFFE;

inline std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t Get64(const unsigned char* p) { return Get32(p) | (std::uint64_t{Get32(p + 4)} << 32); }
inline void Put16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
inline void Put64(Bytes& out, std::uint64_t v)
{
    Put32(out, static_cast<std::uint32_t>(v));
    Put32(out, static_cast<std::uint32_t>(v >> 32));
}
inline void Set32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct LocalHeader {
    std::uint16_t versionNeeded = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
};

struct CentralHeader {
    std::uint16_t versionMadeBy = 20;
    std::uint16_t versionNeeded = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localOffset = 0;
};

struct EndRecord {
    std::uint16_t disk = 0;
    std::uint16_t directoryDisk = 0;
    std::uint16_t diskEntries = 0;
    std::uint16_t totalEntries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t commentLength = 0;
};

// Parsers take exactly the record's fixed size and check its signature.
bool ParseLocalHeader(const unsigned char* p, LocalHeader& out);
bool ParseCentralHeader(const unsigned char* p, CentralHeader& out);
bool ParseEndRecord(const unsigned char* p, EndRecord& out);

void AppendLocalHeader(Bytes& out, const LocalHeader& h);
void AppendCentralHeader(Bytes& out, const CentralHeader& h);
void AppendEndRecord(Bytes& out, const EndRecord& h);

// CRC-32 as ZIP uses it (zlib's); start with 0.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t n);
// One step of the table-driven CRC, as the traditional encryption needs it.
std::uint32_t Crc32Byte(std::uint32_t crc, unsigned char byte);

struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};
// Fields outside the MS-DOS range are clamped (years 1980 to 2107).
DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second);

// Case-insensitive (ASCII) match with * and ?, as entry patterns use them.
bool WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace zipfmt
