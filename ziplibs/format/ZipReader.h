// Reading an archive as the libraries do: the central directory checked against
// the file (offsets, counts, sizes), and each entry decrypted, inflated and
// checked against its CRC and size. Pure code; fuzzed natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipAes.h"
#include "ziplibs/format/ZipRecords.h"

namespace zipfmt {

struct ArchiveEntry {
    CentralHeader header;
    std::string name; // as stored
    Bytes extra;
    std::string comment;
    std::uint64_t localOffset = 0; // in the file (data in front of the archive counted)

    bool encrypted() const { return (header.flags & kFlagEncrypted) != 0; }
    bool aesEncrypted() const { return encrypted() && header.method == kMethodAes; }
    bool isFolder() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }
};

struct ArchiveDirectory {
    std::vector<ArchiveEntry> entries;
    std::string comment;
    std::uint64_t directoryStart = 0; // where the central directory begins in the file
    std::uint64_t prefix = 0;         // bytes in front of the archive (a self-extractor stub)
};

// Reads and checks the directory; on failure, error tells why (for the user).
// A Zip64 end record is read (its values replace the end record's); a count
// of 65535 without one is taken from the directory itself, as other programs
// write that for 65535 entries or more. Refused,
// each with its own message: entries of 4 GiB or more, archives that span
// disks, and entries that share their bytes (a ZIP bomb).
bool ReadArchiveDirectory(InputFile& in, ArchiveDirectory& out, std::string& error);

// Checks the entry's local header; dataOffset receives where its data begins.
bool LocateEntryData(InputFile& in, const ArchiveDirectory& dir, const ArchiveEntry& entry, std::uint64_t& dataOffset,
                     std::string& error);

// Whether the password passes the check byte of the entry's encryption header
// (one chance in 256 that a wrong one passes: the CRC after decoding decides),
// or for an AES entry its 2-byte verifier (the code over the data decides).
// AES entries need the primitives (aes); without them no password passes.
bool PasswordPassesCheck(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                         const AesProvider* aes = nullptr);

enum class EntryResult {
    Ok,
    WrongPassword,
    CrcError,
    SizeError,
    DataError,
    Unsupported,
    ReadError,
    WriteError,
    Cancelled,
    AuthenticationError, // an AES entry's code does not match its data
};

using DataSink = std::function<bool(const unsigned char* data, std::size_t n)>;
// Gets the count of compressed bytes consumed since the last call; false stops.
using ProgressFn = std::function<bool(std::uint64_t bytes)>;

// Whether the entry's encryption can be decoded here (an AES entry needs aes
// and a readable field): one that cannot is unsupported, not a wrong password.
bool EntryEncryptionSupported(const ArchiveEntry& entry, const AesProvider* aes);

// Decrypts (with password, for an encrypted entry) and inflates the entry's
// data, hands it to sink (may be empty) and checks its size and CRC. An AES
// entry (which needs aes, else it is unsupported) is read twice: first the code
// over its encrypted data is checked, and only when it matches is any byte
// decrypted, inflated or handed to sink.
EntryResult DecodeEntry(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                        const DataSink& sink, const ProgressFn& progress, const AesProvider* aes = nullptr);

const char* EntryResultText(EntryResult result);

// The entry's name as a relative path with backslashes, for extraction below a
// base folder; false for a name that would leave it (absolute, drive, "..",
// a device name, a stream name).
bool SafeRelativePath(std::string_view name, std::string& path);

} // namespace zipfmt
