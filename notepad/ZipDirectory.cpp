#include "notepad/ZipDirectory.h"

#include <algorithm>

namespace zipdir {

namespace {

using zipfmt::Get32;

// Where the directory ends, and its entry count, size and stored offset: from
// the Zip64 end record when a locator stands before the end record (other
// programs write one for archives made from a stream), else from the end record.
struct Bounds {
    std::uint64_t end;
    std::uint64_t entries;
    std::uint64_t size;
    std::uint64_t offset;
    bool zip64 = false;
};

Bounds directoryBounds(ByteSource& source, const Directory& dir)
{
    const auto endPosition = static_cast<std::uint64_t>(dir.endPosition);
    Bounds bounds{endPosition, dir.end.totalEntries, dir.end.directorySize, dir.end.directoryOffset};
    unsigned char locator[zipfmt::kZip64LocatorSize];
    if (endPosition < sizeof locator || !source.readExact(endPosition - sizeof locator, locator, sizeof locator) ||
        Get32(locator) != zipfmt::kZip64LocatorSignature)
        return bounds;
    const std::uint64_t locatorAt = endPosition - sizeof locator;
    const std::uint64_t candidates[] = {zipfmt::Get64(locator + 8),
                                        locatorAt - std::min<std::uint64_t>(locatorAt, zipfmt::kZip64EndRecordSize)};
    unsigned char record[zipfmt::kZip64EndRecordSize];
    for (const std::uint64_t at : candidates)
        if (at <= locatorAt && locatorAt - at >= sizeof record && source.readExact(at, record, sizeof record) &&
            Get32(record) == zipfmt::kZip64EndSignature)
            return {at, zipfmt::Get64(record + 32), zipfmt::Get64(record + 40), zipfmt::Get64(record + 48), true};
    return bounds;
}

} // namespace

zipfmt::Bytes EmptyArchive()
{
    zipfmt::Bytes bytes;
    zipfmt::AppendEndRecord(bytes, EndRecord{});
    return bytes;
}

bool IsOemHost(std::uint16_t versionMadeBy)
{
    const unsigned host = versionMadeBy >> 8;
    return host == 0 || host == 6 || (host == 11 && (versionMadeBy & 0xFF) == 50);
}

bool FindEndRecord(ByteSource& source, std::int64_t& position, EndRecord& end)
{
    const std::uint64_t size = source.size();
    if (size < kEndRecordSize) return false;
    unsigned char last[kEndRecordSize];
    if (!source.readExact(size - kEndRecordSize, last, sizeof last)) return false;
    if (zipfmt::ParseEndRecord(last, end)) {
        position = static_cast<std::int64_t>(size - kEndRecordSize);
        return true;
    }
    // An archive comment follows the record: search backwards for its signature.
    const std::uint64_t window = std::min(size, kEndSearchWindow);
    std::vector<unsigned char> tail(static_cast<std::size_t>(window));
    if (!source.readExact(size - window, tail.data(), tail.size())) return false;
    for (std::size_t i = tail.size() - kEndRecordSize + 1; i-- > 0;) {
        if (!zipfmt::ParseEndRecord(tail.data() + i, end)) continue;
        position = static_cast<std::int64_t>(size - window + i);
        return true;
    }
    return false;
}

Status ReadDirectory(ByteSource& source, Directory& dir, bool multiDisk)
{
    dir = Directory{};
    if (!FindEndRecord(source, dir.endPosition, dir.end)) {
        dir.endPosition = -1;
        return Status::NoEndRecord;
    }
    if (dir.end.disk > 1000 || dir.end.directoryDisk > 1000) return Status::InvalidDisk;

    const std::uint64_t commentStart = static_cast<std::uint64_t>(dir.endPosition) + kEndRecordSize;
    if (dir.end.commentLength > 0) {
        dir.comment.resize(dir.end.commentLength);
        dir.comment.resize(source.readAt(commentStart, dir.comment.data(), dir.comment.size()));
    }
    const Bounds bounds = directoryBounds(source, dir);
    if (bounds.entries == 0) return Status::Ok;

    std::uint64_t offset;
    if (multiDisk) {
        offset = bounds.offset;
    } else {
        if (bounds.size > bounds.end) return Status::BadCentralHeader;
        offset = bounds.end - bounds.size;
    }
    // A count of 65535 without a Zip64 record stands for 65535 entries or more
    // (as some programs write it): the headers are counted up to the directory's end.
    bool oemDecided = false;
    const bool walk = !bounds.zip64 && bounds.entries == zipfmt::kZip64Marker16;
    const std::uint64_t directoryEnd = offset + bounds.size;
    // Every header read is checked against the file, so a lying count ends in an error, not a huge allocation.
    for (std::uint64_t i = 0; walk ? offset < directoryEnd : i < bounds.entries; ++i) {
        Entry entry;
        unsigned char raw[kCentralHeaderSize];
        if (!source.readExact(offset, raw, sizeof raw) || !zipfmt::ParseCentralHeader(raw, entry.header)) {
            dir.entries.clear();
            return Status::BadCentralHeader;
        }
        const zipfmt::CentralHeader& h = entry.header;
        entry.versionMadeBy = h.versionMadeBy;
        entry.flags = h.flags;
        entry.compressedSize = h.compressedSize;
        entry.size = h.size;
        entry.encrypted = (entry.flags & zipfmt::kFlagEncrypted) != 0;
        offset += kCentralHeaderSize;
        std::string* parts[] = {&entry.fileName, &entry.extraField, &entry.fileComment};
        const std::uint16_t lengths[] = {h.nameLength, h.extraLength, h.commentLength};
        for (int p = 0; p < 3; ++p) {
            parts[p]->resize(lengths[p]);
            if (lengths[p] > 0 && !source.readExact(offset, parts[p]->data(), lengths[p])) {
                dir.entries.clear();
                return Status::BadCentralHeader;
            }
            offset += lengths[p];
        }
        std::replace(entry.fileName.begin(), entry.fileName.end(), '/', '\\');
        // A name flagged UTF-8 says nothing about the code page of the others.
        if (!oemDecided && !(entry.flags & zipfmt::kFlagUtf8)) {
            dir.oem = IsOemHost(entry.versionMadeBy);
            oemDecided = true;
        }
        dir.entries.push_back(std::move(entry));
    }
    return Status::Ok;
}

} // namespace zipdir
