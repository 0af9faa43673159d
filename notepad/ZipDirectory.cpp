#include "notepad/ZipDirectory.h"

#include <algorithm>
#include <cstring>

namespace zipdir {

namespace {

using zipfmt::Get16;
using zipfmt::Get32;

EndRecord parseEnd(const unsigned char* p)
{
    EndRecord end;
    std::memcpy(end.raw.data(), p, kEndRecordSize);
    end.disk = Get16(p + 4);
    end.directoryDisk = Get16(p + 6);
    end.diskEntries = Get16(p + 8);
    end.totalEntries = Get16(p + 10);
    end.directorySize = Get32(p + 12);
    end.directoryOffset = Get32(p + 16);
    end.commentLength = Get16(p + 20);
    return end;
}

} // namespace

EndRecord EmptyEndRecord()
{
    unsigned char raw[kEndRecordSize] = {0x50, 0x4B, 0x05, 0x06};
    return parseEnd(raw);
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
    if (Get32(last) == kEndSignature) {
        position = static_cast<std::int64_t>(size - kEndRecordSize);
        end = parseEnd(last);
        return true;
    }
    // An archive comment follows the record: search backwards for its signature.
    const std::uint64_t window = std::min(size, kEndSearchWindow);
    std::vector<unsigned char> tail(static_cast<std::size_t>(window));
    if (!source.readExact(size - window, tail.data(), tail.size())) return false;
    for (std::size_t i = tail.size() - kEndRecordSize + 1; i-- > 0;) {
        if (Get32(tail.data() + i) != kEndSignature) continue;
        position = static_cast<std::int64_t>(size - window + i);
        end = parseEnd(tail.data() + i);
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
    if (dir.end.totalEntries == 0) return Status::Ok;

    std::uint64_t offset;
    if (multiDisk) {
        offset = dir.end.directoryOffset;
    } else {
        if (dir.end.directorySize > static_cast<std::uint64_t>(dir.endPosition)) return Status::BadCentralHeader;
        offset = static_cast<std::uint64_t>(dir.endPosition) - dir.end.directorySize;
    }
    // Every header read is checked against the file, so a lying count ends in an error, not a huge allocation.
    for (unsigned i = 0; i < dir.end.totalEntries; ++i) {
        Entry entry;
        if (!source.readExact(offset, entry.header.data(), kCentralHeaderSize) ||
            Get32(entry.header.data()) != kCentralSignature) {
            dir.entries.clear();
            return Status::BadCentralHeader;
        }
        const unsigned char* h = entry.header.data();
        entry.versionMadeBy = Get16(h + 4);
        entry.flags = Get16(h + 8);
        entry.compressedSize = Get32(h + 20);
        entry.size = Get32(h + 24);
        entry.encrypted = (entry.flags & 1) != 0;
        offset += kCentralHeaderSize;
        const std::uint16_t nameLength = Get16(h + 28), extraLength = Get16(h + 30), commentLength = Get16(h + 32);
        std::string* parts[] = {&entry.fileName, &entry.extraField, &entry.fileComment};
        const std::uint16_t lengths[] = {nameLength, extraLength, commentLength};
        for (int p = 0; p < 3; ++p) {
            parts[p]->resize(lengths[p]);
            if (lengths[p] > 0 && !source.readExact(offset, parts[p]->data(), lengths[p])) {
                dir.entries.clear();
                return Status::BadCentralHeader;
            }
            offset += lengths[p];
        }
        std::replace(entry.fileName.begin(), entry.fileName.end(), '/', '\\');
        if (dir.entries.empty()) dir.oem = IsOemHost(entry.versionMadeBy);
        dir.entries.push_back(std::move(entry));
    }
    return Status::Ok;
}

} // namespace zipdir
