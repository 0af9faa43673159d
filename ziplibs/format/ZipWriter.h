// Writing an archive as ZipDll does: entries deflated (or stored when that does
// not shrink them), optionally encrypted with AES-256 (AE-1, AE-2 for entries
// under 20 bytes) or the traditional
// PKWARE scheme, then the central directory. Refuses what the format without Zip64 cannot hold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ziplibs/format/BlockDeflate.h"
#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipAes.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipRecords.h"
#include "ziplibs/format/Secret.h"

namespace zipfmt {

// MS-DOS host and version 2.0: readers take the names in the OEM code page.
constexpr std::uint16_t kVersionMadeBy = 20;
// For a name in UTF-8: NTFS host and version 6.3, which defines the flag. Some
// readers convert the names of an MS-DOS host from OEM even when they are flagged.
constexpr std::uint16_t kVersionMadeByUtf8 = (11 << 8) | 63;

struct EncodeOptions {
    int level = 6; // 0 stores
    bool encrypt = false;
    SecretString password;
    std::array<unsigned char, 11> salt{}; // the random bytes of the encryption header
    // Set: AES-256 entries with these primitives instead of the traditional scheme.
    const AesProvider* aes = nullptr;
};

// General purpose flags of an entry encoded with options: the traditional
// scheme takes its check byte from the time, so its sizes follow the data.
inline std::uint16_t EntryFlags(const EncodeOptions& options)
{
    if (!options.encrypt) return 0;
    return options.aes ? kFlagEncrypted : static_cast<std::uint16_t>(kFlagEncrypted | kFlagDescriptor);
}

struct EncodedInfo {
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;     // encryption header included
    std::uint16_t method = kMethodStored; // the compression method (under the AES field for AES entries)
    std::uint16_t flags = 0;
    bool aes = false;
};

enum class EncodeStatus { Ok, ReadError, WriteError, TooLarge, Changed, Cancelled };

// The largest file an entry holds without Zip64 (its encrypted, stored form must fit too).
constexpr std::uint64_t kMaxEntrySize = kMaxSize32 - kMaxAesOverhead;

// Writes the entry's data (with its encryption header) at out's position:
// deflated, or stored when deflating does not make it smaller. dosTime goes into
// the password check byte. progress gets the bytes read; false cancels. With
// blocks, an input of more than one block is deflated in blocks on its threads
// (the bytes do not depend on how many), and one whose first megabytes do not
// shrink is stored without deflating the rest.
EncodeStatus EncodeEntryData(InputFile& in, const EncodeOptions& options, std::uint16_t dosTime, OutputFile& out,
                             const ProgressFn& progress, EncodedInfo& info, BlockDeflater* blocks = nullptr);

struct NewEntry {
    std::string name; // with "/" separators, "/" at the end for a folder
    DosTime time;
    std::uint32_t externalAttributes = 0;
    bool utf8 = false; // name in UTF-8 (flagged), else in the OEM code page
};

class ArchiveWriter {
public:
    explicit ArchiveWriter(OutputFile& out) : out_(out) {}

    // Copies an entry of an existing archive as it is (no recompression, no decryption).
    bool copyEntry(InputFile& from, const ArchiveDirectory& dir, const ArchiveEntry& entry, std::string& error);
    // A folder entry: no data.
    bool addFolder(const NewEntry& entry, std::string& error);
    // A file entry, its data encoded from in (large files on the threads of blocks, when given).
    EncodeStatus addFile(const NewEntry& entry, InputFile& in, const EncodeOptions& options, const ProgressFn& progress,
                         std::string& error, BlockDeflater* blocks = nullptr);
    // A file entry whose data was encoded beforehand (into memory, by another thread).
    bool addEncoded(const NewEntry& entry, const EncodedInfo& info, const Bytes& data, std::string& error);
    // The central directory and the end record; the file ends there.
    bool finish(std::string_view comment, std::string& error);

    std::size_t entryCount() const { return central_.size(); }

private:
    struct CentralEntry {
        CentralHeader header;
        std::string name;
        Bytes extra;
        std::string comment;
    };
    bool beginEntry(std::string& error);
    bool writeLocal(const LocalHeader& local, std::string_view name, const Bytes& extra, std::string& error);
    bool writeDescriptor(const EncodedInfo& info, std::string& error);
    void addCentral(const NewEntry& entry, const EncodedInfo& info, std::uint64_t localOffset);

    OutputFile& out_;
    std::vector<CentralEntry> central_;
};

} // namespace zipfmt
