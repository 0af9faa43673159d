// The TZip component's view of an archive: its end record, comment and central
// directory entries, read as the component lists them. Pure code (no Windows
// headers), so it is fuzzed natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipRecords.h"

namespace zipdir {

using zipfmt::kCentralHeaderSize;
using zipfmt::kCentralSignature;
using zipfmt::kEndRecordSize;
using zipfmt::kEndSignature;
// The end record ends the file, followed only by its comment of at most 65535 bytes.
constexpr std::uint64_t kEndSearchWindow = zipfmt::kMaxCommentLength + kEndRecordSize;

using ByteSource = zipfmt::InputFile;

using EndRecord = zipfmt::EndRecord;

// A new archive with no entries: its end record alone, every field zero.
zipfmt::Bytes EmptyArchive();

struct Entry {
    zipfmt::CentralHeader header;
    std::uint16_t versionMadeBy = 0;
    std::uint16_t flags = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    bool encrypted = false;
    std::string fileName; // "/" turned into "\"
    std::string extraField;
    std::string fileComment;
};

struct Directory {
    EndRecord end;
    std::int64_t endPosition = -1; // -1: not found
    std::string comment;
    std::vector<Entry> entries;
    // Names and comments are in the OEM code page (the host of the first entry
    // whose name is not flagged UTF-8 is MS-DOS, OS/2 or old NTFS).
    bool oem = false;
};

enum class Status {
    Ok,
    NoEndRecord,      // no end record: not a ZIP file, or not the last disk of a set
    InvalidDisk,      // disk numbers above 1000
    BadCentralHeader, // "Error reading CentralFileHeader."
};

// Finds the end record: the last 22 bytes when they start with its signature,
// else the last signature within the window before the end.
bool FindEndRecord(ByteSource& source, std::int64_t& position, EndRecord& end);

// Reads the whole directory into dir. multiDisk: take the directory at its
// stored offset instead of just before the end record.
Status ReadDirectory(ByteSource& source, Directory& dir, bool multiDisk = false);

// The OEM flag as the first central entry (not flagged UTF-8) decides it.
bool IsOemHost(std::uint16_t versionMadeBy);

} // namespace zipdir
