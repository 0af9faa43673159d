#include "ziplibs/format/ZipReader.h"

#include <algorithm>
#include <array>

#include <zlib.h>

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

bool ReadArchiveDirectory(InputFile& in, ArchiveDirectory& out, std::string& error)
{
    out = ArchiveDirectory{};
    std::uint64_t endOffset = 0;
    EndRecord end;
    if (!findEndRecord(in, endOffset, end)) {
        error = "is not a ZIP archive (no end of central directory record)";
        return false;
    }
    if (end.disk != 0 || end.directoryDisk != 0 || end.diskEntries != end.totalEntries) {
        error = "is one part of a multi-disk archive, which is not supported";
        return false;
    }
    if (end.totalEntries == kZip64Marker16 || end.directorySize == kZip64Marker32 ||
        end.directoryOffset == kZip64Marker32) {
        error = "is a Zip64 archive, which is not supported";
        return false;
    }
    if (end.directorySize > endOffset) {
        error = "has a damaged central directory (its size runs past the file's start)";
        return false;
    }
    const std::uint64_t start = endOffset - end.directorySize;
    if (end.directoryOffset > start) {
        error = "has a damaged central directory (wrong offset)";
        return false;
    }
    // Each entry needs at least a fixed header: a count that cannot fit is a lie.
    if (static_cast<std::uint64_t>(end.totalEntries) * kCentralHeaderSize > end.directorySize) {
        error = "has a damaged central directory (more entries than it can hold)";
        return false;
    }
    out.directoryStart = start;
    out.prefix = start - end.directoryOffset;
    if (end.commentLength > 0) {
        out.comment.resize(end.commentLength);
        if (!in.readExact(endOffset + kEndRecordSize, out.comment.data(), out.comment.size())) out.comment.clear();
    }

    Bytes dir(static_cast<std::size_t>(end.directorySize));
    if (!dir.empty() && !in.readExact(start, dir.data(), dir.size())) {
        error = std::string("cannot be read: ") + in.lastError();
        return false;
    }
    out.entries.reserve(end.totalEntries);
    std::size_t pos = 0;
    for (unsigned i = 0; i < end.totalEntries; ++i) {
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
        if (h.compressedSize == kZip64Marker32 || h.size == kZip64Marker32 || h.localOffset == kZip64Marker32 ||
            h.diskStart == kZip64Marker16) {
            error = "is a Zip64 archive, which is not supported";
            return false;
        }
        entry.localOffset = h.localOffset + out.prefix;
        if (entry.localOffset + kLocalHeaderSize + h.compressedSize > start) {
            error = "has a damaged central directory (entry " + std::to_string(i + 1) + " lies outside the data)";
            return false;
        }
        out.entries.push_back(std::move(entry));
    }
    if (pos != dir.size()) {
        error = "has a damaged central directory (its entry count does not match its size)";
        return false;
    }
    return true;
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

bool PasswordPassesCheck(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password)
{
    if (entry.header.compressedSize < kEncryptionHeaderSize) return false;
    unsigned char header[kEncryptionHeaderSize];
    if (!in.readExact(dataOffset, header, sizeof header)) return false;
    ZipCryptoKeys keys(password);
    keys.decrypt(header, sizeof header);
    return header[11] == PasswordCheckByte(entry.header.flags, entry.header.crc, entry.header.time);
}

EntryResult DecodeEntry(InputFile& in, const ArchiveEntry& entry, std::uint64_t dataOffset, std::string_view password,
                        const DataSink& sink, const ProgressFn& progress)
{
    const CentralHeader& h = entry.header;
    if ((h.flags & kFlagStrongEncryption) || (h.method != kMethodStored && h.method != kMethodDeflated))
        return EntryResult::Unsupported;

    std::uint64_t remaining = h.compressedSize;
    std::uint64_t offset = dataOffset;
    ZipCryptoKeys keys(password);
    if (entry.encrypted()) {
        if (remaining < kEncryptionHeaderSize) return EntryResult::DataError;
        unsigned char header[kEncryptionHeaderSize];
        if (!in.readExact(offset, header, sizeof header)) return EntryResult::ReadError;
        keys.decrypt(header, sizeof header);
        if (header[11] != PasswordCheckByte(h.flags, h.crc, h.time)) return EntryResult::WrongPassword;
        offset += kEncryptionHeaderSize;
        remaining -= kEncryptionHeaderSize;
    }

    z_stream z{};
    const bool deflated = h.method == kMethodDeflated;
    if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) return EntryResult::DataError;
    struct InflateEnd {
        z_stream* z;
        bool active;
        ~InflateEnd()
        {
            if (active) inflateEnd(z);
        }
    } inflateGuard{&z, deflated};

    Bytes input(kChunk);
    Bytes output(deflated ? kChunk : 0);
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
        if (entry.encrypted()) keys.decrypt(input.data(), want);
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
    if (crc != h.crc) return EntryResult::CrcError;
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
    }
    return "error";
}

namespace {

bool isDeviceName(std::string_view component)
{
    std::string base;
    for (char c : component.substr(0, component.find('.'))) base += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr std::string_view devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view d : devices)
        if (base == d) return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' &&
           base[3] <= '9';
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
