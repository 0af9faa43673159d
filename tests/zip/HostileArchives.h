// Archives written byte by byte for the reader's hostile cases: Zip64 records as
// other programs write them, and entries that share their data (ZIP bombs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipReader.h"

namespace ziptest {

// A stored entry.
struct RawMember {
    std::string name;
    std::string data;
    std::uint16_t flags = 0;       // e.g. zipfmt::kFlagUtf8
    std::uint16_t madeBy = 0x031E; // Unix, as Info-ZIP on Linux; 0x0014: MS-DOS (OEM names)
};

struct RawOptions {
    bool zip64End = false;       // a Zip64 end record and its locator before the end record
    bool markersInEnd = false;   // the end record then holds only the "see Zip64" markers
    bool zip64Entries = false;   // sizes and offsets as markers, the values in each entry's Zip64 field
    std::uint64_t zip64Size = 0; // when set, the Zip64 fields claim this size
    std::size_t prefix = 0;      // bytes in front of the archive (the locator still counts from the archive)
};

zipfmt::Bytes RawArchive(const std::vector<RawMember>& members, const RawOptions& options = {});

struct Bomb {
    zipfmt::Bytes bytes;
    std::vector<zipfmt::ArchiveEntry> entries; // as the central directory holds them
    std::uint64_t expandedSize = 0;            // all entries inflated
};

// Each entry's data quotes the next entry's local header in a stored block and
// goes on into it, down to one shared deflated kernel: every entry is valid on
// its own, and the archive inflates to about files x kernelBytes.
Bomb QuotedOverlapBomb(int files, std::size_t kernelBytes);
// Several central entries for one local header and its data.
Bomb SharedDataBomb(int files, std::size_t kernelBytes);

} // namespace ziptest
