#include "ziplibs/format/ZipReader.h"

#include <algorithm>
#include <array>
#include <limits>

#include <zlib.h>

#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipCrypto.h"

namespace zipfmt {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// The end record: the last signature whose record and comment end exactly at
// the end of the file, else the last one whose comment fits in the file.
bool findEndRecord(InputFile& in, std::uint64_t& offset, EndRecord& end)
{
    const std::uint64_t size = in.size();
    if (size < kEndRecordSize) return false;
    const std::uint64_t window = std::min<std::uint64_t>(size, kEndRecordSize + kMaxCommentLength);
    Bytes tail(static_cast<std::size_t>(window));
    if (!in.readExact(size - window, tail.data(), tail.size())) return false;
    bool haveFallback = false;
    for (std::size_t i = tail.size() - kEndRecordSize + 1; i-- > 0;) {
        EndRecord candidate;
        if (!ParseEndRecord(tail.data() + i, candidate)) continue;
        const std::uint64_t recordEnd = i + kEndRecordSize + candidate.commentLength;
        if (recordEnd == tail.size()) {
            offset = size - window + i;
            end = candidate;
            return true;
        }
        if (recordEnd < tail.size() && !haveFallback) {
            offset = size - window + i;
            end = candidate;
            haveFallback = true;
        }
    }
    return haveFallback;
}

} // namespace

namespace {

// Where the central directory lies, as the end records give it.
struct DirectoryBounds {
    std::uint64_t end = 0; // the directory ends where the record that describes it begins
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;    // as stored: without the bytes in front of the archive
    bool countByWalking = false; // the count is unknown: the directory's size bounds it
};

constexpr const char* kMultiDisk = "is one part of a multi-disk archive, which is not supported";

// A locator just before the end record leads to a Zip64 end record, whose
// values replace those of the end record (which then may hold only markers).
// Other programs write one for any archive made from a stream.
bool readDirectoryBounds(InputFile& in, std::uint64_t endOffset, const EndRecord& end, DirectoryBounds& bounds,
                         std::string& error)
{
    unsigned char locator[kZip64LocatorSize];
    if (endOffset < kZip64LocatorSize || !in.readExact(endOffset - kZip64LocatorSize, locator, sizeof locator) ||
        Get32(locator) != kZip64LocatorSignature) {
        if (end.disk != 0 || end.directoryDisk != 0 || end.diskEntries != end.totalEntries) {
            error = kMultiDisk;
            return false;
        }
        if (end.directorySize == kZip64Marker32 || end.directoryOffset == kZip64Marker32) {
            error = "has a damaged central directory (Zip64 markers without a Zip64 end record)";
            return false;
        }
        bounds = {endOffset, end.totalEntries, end.directorySize, end.directoryOffset};
        // 65535 entries or more, written without Zip64 by some programs: the directory itself counts them.
        bounds.countByWalking = end.totalEntries == kZip64Marker16;
        return true;
    }
    const std::uint64_t locatorOffset = endOffset - kZip64LocatorSize;
    if (Get32(locator + 4) != 0 || Get32(locator + 16) > 1) {
        error = kMultiDisk;
        return false;
    }
    // The record is where the locator says, or just before the locator when
    // something stands in front of the archive (a self-extractor stub).
    const std::uint64_t candidates[] = {Get64(locator + 8),
                                        locatorOffset - std::min<std::uint64_t>(locatorOffset, kZip64EndRecordSize)};
    unsigned char record[kZip64EndRecordSize];
    for (const std::uint64_t at : candidates) {
        if (at > locatorOffset || locatorOffset - at < kZip64EndRecordSize) continue;
        if (!in.readExact(at, record, sizeof record) || Get32(record) != kZip64EndSignature) continue;
        // Its own size field counts from after that field: at least the fixed part, no more than the room there is.
        const std::uint64_t recordSize = Get64(record + 4);
        if (recordSize < kZip64EndRecordSize - 12 || recordSize > locatorOffset - at - 12) continue;
        if (Get32(record + 16) != 0 || Get32(record + 20) != 0 || Get64(record + 24) != Get64(record + 32)) {
            error = kMultiDisk;
            return false;
        }
        bounds = {at, Get64(record + 32), Get64(record + 40), Get64(record + 48)};
        return true;
    }
    error = "has a damaged Zip64 end record";
    return false;
}

// Puts the 64-bit values of an entry's Zip64 field where its header holds
// markers; they must fit the 32-bit fields (this reader keeps no larger ones).
bool resolveZip64(ArchiveEntry& entry, std::uint64_t& localOffset, std::string& why)
{
    CentralHeader& h = entry.header;
    const bool needSize = h.size == kZip64Marker32, needCompressed = h.compressedSize == kZip64Marker32,
               needOffset = h.localOffset == kZip64Marker32, needDisk = h.diskStart == kZip64Marker16;
    const Bytes& extra = entry.extra;
    for (std::size_t pos = 0; extra.size() - pos >= 4;) {
        const std::uint16_t id = Get16(extra.data() + pos);
        const std::size_t length = Get16(extra.data() + pos + 2);
        if (extra.size() - pos - 4 < length) break;
        if (id != kZip64ExtraId) {
            pos += 4 + length;
            continue;
        }
        const unsigned char* field = extra.data() + pos + 4;
        std::size_t left = length;
        auto take = [&](std::size_t width, std::uint64_t& value) {
            if (left < width) return false;
            value = width == 8 ? Get64(field) : Get32(field);
            field += width;
            left -= width;
            return true;
        };
        std::uint64_t size = h.size, compressed = h.compressedSize, offset = h.localOffset, disk = h.diskStart;
        if ((needSize && !take(8, size)) || (needCompressed && !take(8, compressed)) ||
            (needOffset && !take(8, offset)) || (needDisk && !take(4, disk))) {
            why = "has a damaged central directory (a Zip64 field too short)";
            return false;
        }
        if (size > kMaxSize32 || compressed > kMaxSize32) {
            why = "holds an entry of 4 GiB or more (Zip64), which is not supported";
            return false;
        }
        if (disk != 0) {
            why = kMultiDisk;
            return false;
        }
        h.size = static_cast<std::uint32_t>(size);
        h.compressedSize = static_cast<std::uint32_t>(compressed);
        h.diskStart = 0;
        localOffset = offset;
        // The values now stand in the header: a copy of the entry must not carry the field.
        entry.extra.erase(entry.extra.begin() + static_cast<std::ptrdiff_t>(pos),
                          entry.extra.begin() + static_cast<std::ptrdiff_t>(pos + 4 + length));
        return true;
    }
    why = "has a damaged central directory (Zip64 markers without a Zip64 field)";
    return false;
}

// Each entry's local header and data must have bytes of their own. Entries
// that share them are the trick of the small archive that unpacks to
// gigabytes: the archive is refused as a whole, as other unzip programs do.
bool checkNoOverlap(InputFile& in, const ArchiveDirectory& dir, std::string& error)
{
    struct Span {
        std::uint64_t begin, end;
        std::size_t index;
    };
    std::vector<Span> spans;
    spans.reserve(dir.entries.size());
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        const ArchiveEntry& e = dir.entries[i];
        std::uint64_t header = kLocalHeaderSize + e.header.nameLength;
        unsigned char raw[kLocalHeaderSize];
        LocalHeader local;
        if (in.readExact(e.localOffset, raw, sizeof raw) && ParseLocalHeader(raw, local))
            header = kLocalHeaderSize + local.nameLength + local.extraLength;
        spans.push_back({e.localOffset, e.localOffset + header + e.header.compressedSize, i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1, widest = 0; i < spans.size(); ++i) {
        if (spans[i].begin < spans[widest].end) {
            error = "has entries whose data overlap (\"" + dir.entries[spans[widest].index].name + "\" and \"" +
                    dir.entries[spans[i].index].name + "\"), the mark of a ZIP bomb";
            return false;
        }
        if (spans[i].end > spans[widest].end) widest = i;
    }
    return true;
}

} // namespace

bool ReadArchiveDirectory(InputFile& in, ArchiveDirectory& out, std::string& error)
{
    out = ArchiveDirectory{};
    std::uint64_t endOffset = 0;
    EndRecord end;
    if (!findEndRecord(in, endOffset, end)) {
        error = "is not a ZIP archive (no end of central directory record)";
        return false;
    }
    DirectoryBounds bounds;
    if (!readDirectoryBounds(in, endOffset, end, bounds, error)) return false;
    if (bounds.size > bounds.end) {
        error = "has a damaged central directory (its size runs past the file's start)";
        return false;
    }
    const std::uint64_t start = bounds.end - bounds.size;
    if (bounds.offset > start) {
        error = "has a damaged central directory (wrong offset)";
        return false;
    }
    // Each entry needs at least a fixed header: a count that cannot fit is a lie.
    if (bounds.countByWalking) bounds.entries = bounds.size / kCentralHeaderSize;
    if (bounds.entries > bounds.size / kCentralHeaderSize) {
        error = "has a damaged central directory (more entries than it can hold)";
        return false;
    }
    // The directory is read whole: it must fit in memory (a 32-bit process counts too).
    if (bounds.size > std::numeric_limits<std::size_t>::max() / 2) {
        error = "has a central directory too large to read";
        return false;
    }
    out.directoryStart = start;
    out.prefix = start - bounds.offset;
    if (end.commentLength > 0) {
        out.comment.resize(end.commentLength);
        if (!in.readExact(endOffset + kEndRecordSize, out.comment.data(), out.comment.size())) out.comment.clear();
    }

    Bytes dir(static_cast<std::size_t>(bounds.size));
    if (!dir.empty() && !in.readExact(start, dir.data(), dir.size())) {
        error = std::string("cannot be read: ") + in.lastError();
        return false;
    }
    out.entries.reserve(static_cast<std::size_t>(bounds.entries));
    std::size_t pos = 0;
    for (std::uint64_t i = 0; i < bounds.entries && (!bounds.countByWalking || pos < dir.size()); ++i) {
        ArchiveEntry entry;
        if (dir.size() - pos < kCentralHeaderSize || !ParseCentralHeader(dir.data() + pos, entry.header)) {
            error = "has a damaged central directory (bad header of entry " + std::to_string(i + 1) + ")";
            return false;
        }
        const CentralHeader& h = entry.header;
        const std::size_t variable = std::size_t{h.nameLength} + h.extraLength + h.commentLength;
        if (dir.size() - pos - kCentralHeaderSize < variable) {
            error = "has a damaged central directory (entry " + std::to_string(i + 1) + " runs past its end)";
            return false;
        }
        const unsigned char* p = dir.data() + pos + kCentralHeaderSize;
        entry.name.assign(reinterpret_cast<const char*>(p), h.nameLength);
        entry.extra.assign(p + h.nameLength, p + h.nameLength + h.extraLength);
        entry.comment.assign(reinterpret_cast<const char*>(p + h.nameLength + h.extraLength), h.commentLength);
        pos += kCentralHeaderSize + variable;
        std::uint64_t localOffset = h.localOffset;
        if (h.compressedSize == kZip64Marker32 || h.size == kZip64Marker32 || h.localOffset == kZip64Marker32 ||
            h.diskStart == kZip64Marker16) {
            if (!resolveZip64(entry, localOffset, error)) return false;
        }
        // Stored offsets count from the archive's start, where the directory is at bounds.offset.
        if (localOffset > bounds.offset ||
            bounds.offset - localOffset < kLocalHeaderSize + std::uint64_t{h.compressedSize}) {
            error = "has a damaged central directory (entry " + std::to_string(i + 1) + " lies outside the data)";
            return false;
        }
        entry.localOffset = localOffset + out.prefix;
        out.entries.push_back(std::move(entry));
    }
    if (pos != dir.size()) {
        error = "has a damaged central directory (its entry count does not match its size)";
        return false;
    }
    return checkNoOverlap(in, out, error);
}

bool LocateEntryData(InputFile& in, const ArchiveDirectory& dir, const ArchiveEntry& entry, std::uint64_t& dataOffset,
                     std::string& error)
{
    unsigned char raw[kLocalHeaderSize];
    LocalHeader local;
    if (!in.readExact(entry.localOffset, raw, sizeof raw) || !ParseLocalHeader(raw, local)) {
        error = "bad local header";
        return false;
    }
    dataOffset = entry.localOffset + kLocalHeaderSize + local.nameLength + local.extraLength;
    if (dataOffset + entry.header.compressedSize > dir.directoryStart) {
        error = "data runs into the central directory";
        return false;
    }
    return true;
}

namespace {

enum class AesStart { Ok, WrongPassword, Unsupported, DataError, ReadError };

// Reads an AES entry's salt and verifier and starts its cipher with password.
AesStart beginAes(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                  const AesProvider* aes, AesField& field, AesEntryCipher& cipher)
{
    if (!aes || !FindAesField(entry.extra, field)) return AesStart::Unsupported;
    const std::size_t saltSize = AesSaltSize(field.strength);
    if (entry.header.compressedSize < saltSize + kAesVerifierSize + kAesMacSize) return AesStart::DataError;
    unsigned char head[16 + kAesVerifierSize];
    if (!in.readExact(dataOffset, head, saltSize + kAesVerifierSize)) return AesStart::ReadError;
    unsigned char verifier[kAesVerifierSize];
    if (!cipher.begin(*aes, password, field.strength, head, verifier)) return AesStart::Unsupported;
    return std::equal(verifier, verifier + kAesVerifierSize, head + saltSize) ? AesStart::Ok : AesStart::WrongPassword;
}

} // namespace

bool PasswordPassesCheck(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                         const AesProvider* aes)
{
    if (entry.aesEncrypted()) {
        AesField field;
        AesEntryCipher cipher;
        return beginAes(in, entry, dataOffset, password, aes, field, cipher) == AesStart::Ok;
    }
    if (entry.header.compressedSize < kEncryptionHeaderSize) return false;
    unsigned char header[kEncryptionHeaderSize];
    if (!in.readExact(dataOffset, header, sizeof header)) return false;
    ZipCryptoKeys keys(password);
    keys.decrypt(header, sizeof header);
    return header[11] == PasswordCheckByte(entry.header.flags, entry.header.crc, entry.header.time);
}

namespace {

// Feeds the code of an AES entry with its whole encrypted data, as stored, and
// compares the result with the code that ends it. progress gets 0 (the bytes
// are counted when they are decoded) so that the caller can stop.
EntryResult checkAesCode(InputFile& in, std::uint64_t offset, std::uint64_t remaining, AesEntryCipher& cipher,
                         Bytes& buffer, const ProgressFn& progress)
{
    while (remaining > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size()));
        if (!in.readExact(offset, buffer.data(), want)) return EntryResult::ReadError;
        if (!cipher.authenticate(buffer.data(), want)) return EntryResult::Unsupported;
        offset += want;
        remaining -= want;
        if (progress && !progress(0)) return EntryResult::Cancelled;
    }
    unsigned char stored[kAesMacSize], computed[kAesMacSize];
    if (!in.readExact(offset, stored, sizeof stored)) return EntryResult::ReadError;
    if (!cipher.finish(computed)) return EntryResult::Unsupported;
    return std::equal(stored, stored + kAesMacSize, computed) ? EntryResult::Ok : EntryResult::AuthenticationError;
}

} // namespace

bool EntryEncryptionSupported(const ArchiveEntry& entry, const AesProvider* aes)
{
    if (entry.header.flags & kFlagStrongEncryption) return false;
    AesField field;
    return !entry.aesEncrypted() || (aes && FindAesField(entry.extra, field));
}

EntryResult DecodeEntry(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                        const DataSink& sink, const ProgressFn& progress, const AesProvider* aes)
{
    const CentralHeader& h = entry.header;
    if (h.flags & kFlagStrongEncryption) return EntryResult::Unsupported;
    std::uint64_t remaining = h.compressedSize;
    std::uint64_t offset = dataOffset;
    std::uint16_t method = h.method;
    const bool aesEntry = entry.aesEncrypted();
    AesField aesField;
    AesEntryCipher aesCipher;
    Bytes input(kChunk);
    if (aesEntry) {
        switch (beginAes(in, entry, dataOffset, password, aes, aesField, aesCipher)) {
        case AesStart::Ok: break;
        case AesStart::WrongPassword: return EntryResult::WrongPassword;
        case AesStart::Unsupported: return EntryResult::Unsupported;
        case AesStart::DataError: return EntryResult::DataError;
        case AesStart::ReadError: return EntryResult::ReadError;
        }
        method = aesField.method;
        if (method != kMethodStored && method != kMethodDeflated) return EntryResult::Unsupported;
        const std::size_t head = AesSaltSize(aesField.strength) + kAesVerifierSize;
        offset += head;
        remaining -= head + kAesMacSize;
        // Nothing decrypted reaches the inflater or the sink before the code
        // over all of it matched: a password that passed the 2-byte verifier
        // by chance, or changed data, fails here.
        if (const EntryResult r = checkAesCode(in, offset, remaining, aesCipher, input, progress); r != EntryResult::Ok)
            return r;
    }
    if (method != kMethodStored && method != kMethodDeflated) return EntryResult::Unsupported;

    ZipCryptoKeys keys(password);
    if (entry.encrypted() && !aesEntry) {
        if (remaining < kEncryptionHeaderSize) return EntryResult::DataError;
        unsigned char header[kEncryptionHeaderSize];
        if (!in.readExact(offset, header, sizeof header)) return EntryResult::ReadError;
        keys.decrypt(header, sizeof header);
        if (header[11] != PasswordCheckByte(h.flags, h.crc, h.time)) return EntryResult::WrongPassword;
        offset += kEncryptionHeaderSize;
        remaining -= kEncryptionHeaderSize;
    }

    z_stream z{};
    const bool deflated = method == kMethodDeflated;
    if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) return EntryResult::DataError;
    // Decrypted and inflated bytes are wiped once the entry is done.
    Bytes output(deflated ? kChunk : 0);
    struct Cleanup {
        z_stream* z;
        bool active;
        Bytes& input;
        Bytes& output;
        ~Cleanup()
        {
            if (active) inflateEnd(z);
            WipeBytes(input.data(), input.size());
            WipeBytes(output.data(), output.size());
        }
    } cleanup{&z, deflated, input, output};

    std::uint32_t crc = 0;
    std::uint64_t produced = 0;
    bool streamEnded = !deflated;
    auto deliver = [&](const unsigned char* data, std::size_t n) -> EntryResult {
        produced += n;
        if (produced > h.size) return EntryResult::SizeError;
        crc = Crc32(crc, data, n);
        if (sink && !sink(data, n)) return EntryResult::WriteError;
        return EntryResult::Ok;
    };

    while (remaining > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, input.size()));
        if (!in.readExact(offset, input.data(), want)) return EntryResult::ReadError;
        offset += want;
        remaining -= want;
        if (aesEntry) {
            if (!aesCipher.decrypt(input.data(), want)) return EntryResult::Unsupported;
        } else if (entry.encrypted()) {
            keys.decrypt(input.data(), want);
        }
        if (!deflated) {
            if (EntryResult r = deliver(input.data(), want); r != EntryResult::Ok) return r;
        } else {
            if (streamEnded) return EntryResult::DataError; // bytes after the end of the deflate stream
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(want);
            while (z.avail_in > 0 && !streamEnded) {
                z.next_out = output.data();
                z.avail_out = static_cast<uInt>(output.size());
                const int rc = inflate(&z, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_STREAM_END) return EntryResult::DataError;
                const std::size_t got = output.size() - z.avail_out;
                if (EntryResult r = deliver(output.data(), got); r != EntryResult::Ok) return r;
                if (rc == Z_STREAM_END) streamEnded = true;
            }
            if (streamEnded && z.avail_in > 0) return EntryResult::DataError;
        }
        if (progress && !progress(want)) return EntryResult::Cancelled;
    }
    if (deflated && !streamEnded) {
        // All input given: let inflate flush what it still holds.
        for (;;) {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            const int rc = inflate(&z, Z_FINISH);
            const std::size_t got = output.size() - z.avail_out;
            if (EntryResult r = deliver(output.data(), got); r != EntryResult::Ok) return r;
            if (rc == Z_STREAM_END) break;
            if (rc != Z_BUF_ERROR && rc != Z_OK) return EntryResult::DataError;
            if (got == 0) return EntryResult::DataError;
        }
    }
    if (produced != h.size) return EntryResult::SizeError;
    // AE-2 stores no CRC: the code over the data, checked above, stands for it.
    const bool crcStored = !aesEntry || aesField.vendorVersion != kAesVendorAe2;
    if (crcStored && crc != h.crc) return EntryResult::CrcError;
    return EntryResult::Ok;
}

const char* EntryResultText(EntryResult result)
{
    switch (result) {
    case EntryResult::Ok: return "OK";
    case EntryResult::WrongPassword: return "wrong password";
    case EntryResult::CrcError: return "CRC error";
    case EntryResult::SizeError: return "wrong size";
    case EntryResult::DataError: return "damaged compressed data";
    case EntryResult::Unsupported: return "compression or encryption method not supported";
    case EntryResult::ReadError: return "read error";
    case EntryResult::WriteError: return "write error";
    case EntryResult::Cancelled: return "cancelled";
    case EntryResult::AuthenticationError:
        return "authentication code does not match (damaged data or a wrong password)";
    }
    return "error";
}

namespace {

bool isDeviceName(std::string_view component)
{
    std::string base;
    for (char c : component.substr(0, component.find('.')))
        base += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr std::string_view devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view d : devices)
        if (base == d) return true;
    if (base.size() != 4 || !(base.starts_with("COM") || base.starts_with("LPT"))) return false;
    // Windows takes COM¹, COM² and COM³ for devices too: in its Latin code page
    // the superscripts are the bytes B9, B2 and B3 (a UTF-8 name arrives here converted).
    const auto digit = static_cast<unsigned char>(base[3]);
    return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

} // namespace

bool SafeRelativePath(std::string_view name, std::string& path)
{
    path.clear();
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t stop = name.find_first_of("/\\", start);
        if (stop == std::string_view::npos) stop = name.size();
        std::string_view component = name.substr(start, stop - start);
        start = stop + 1;
        if (component.empty() || component == ".") continue;
        // Windows drops trailing dots and blanks, so "..." or ".. " would climb too.
        std::string_view trimmed = component;
        while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' ')) trimmed.remove_suffix(1);
        if (trimmed.empty() || component == "..") return false;
        for (char c : component)
            if (static_cast<unsigned char>(c) < 32 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                c == '>' || c == '|')
                return false;
        if (isDeviceName(component)) return false;
        if (!path.empty()) path += '\\';
        path += component;
    }
    return !path.empty();
}

} // namespace zipfmt
