/*
 * Builds ZIP archives byte by byte for the reader's tests. RawArchive writes stored members,
 * optionally behind a prefix, with Zip64 end records or Zip64 entry fields. The two bomb builders
 * write local headers and data through localBytes and deflated, then record a central header per
 * entry with bombEntry. finishBomb must run last, because it appends the central directory and end
 * record after whatever is already in bytes. Every offset is read from the output's size at the
 * moment of writing, so the order of the appends fixes all offsets.
 */
#include "HostileArchives.h"

#include <zlib.h>

#include "ziplibs/format/ZipRecords.h"

namespace ziptest {

using namespace zipfmt;

namespace {

void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Writes raw deflate (negative window bits, so no zlib header or trailer) of n copies of fill at
// level 9, in one Z_FINISH call. The buffer is compressBound plus 64 bytes so that single call has
// room, and the result is cut to total_out.
Bytes deflated(std::size_t n, char fill)
{
    const std::string input(n, fill);
    uLongf capacity = compressBound(static_cast<uLong>(n)) + 64;
    Bytes out(capacity);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Only the method, CRC, sizes and name length are set. No extra field follows, so the entry's data
// starts right after the name.
Bytes localBytes(const std::string& name, std::uint32_t crc, std::uint32_t compressed, std::uint32_t size)
{
    LocalHeader h;
    h.method = kMethodDeflated;
    h.crc = crc;
    h.compressedSize = compressed;
    h.size = size;
    h.nameLength = static_cast<std::uint16_t>(name.size());
    Bytes out;
    AppendLocalHeader(out, h);
    append(out, name);
    return out;
}

// The central directory and end record for entries already in bytes.
void finishBomb(Bomb& bomb)
{
    // start marks where the central directory begins; its size is whatever is appended between
    // here and the end record.
    const std::uint32_t start = static_cast<std::uint32_t>(bomb.bytes.size());
    for (const ArchiveEntry& e : bomb.entries) {
        AppendCentralHeader(bomb.bytes, e.header);
        append(bomb.bytes, e.name);
    }
    EndRecord end;
    end.diskEntries = end.totalEntries = static_cast<std::uint16_t>(bomb.entries.size());
    end.directorySize = static_cast<std::uint32_t>(bomb.bytes.size() - start);
    end.directoryOffset = start;
    AppendEndRecord(bomb.bytes, end);
}

ArchiveEntry bombEntry(const std::string& name, std::uint32_t crc, std::uint32_t compressed, std::uint32_t size,
                       std::uint32_t offset)
{
    ArchiveEntry e;
    e.name = name;
    e.header.method = kMethodDeflated;
    e.header.crc = crc;
    e.header.compressedSize = compressed;
    e.header.size = size;
    e.header.nameLength = static_cast<std::uint16_t>(name.size());
    // The offset is written into both the central header and the entry's own field, and the two
    // stay equal.
    e.header.localOffset = offset;
    e.localOffset = offset;
    return e;
}

} // namespace

Bytes RawArchive(const std::vector<RawMember>& members, const RawOptions& options)
{
    // The archive is preceded by prefix bytes of 'S'. relative() subtracts them, so every offset
    // written counts from the start of the archive, not the start of the buffer.
    Bytes out(options.prefix, 'S');
    Bytes central;
    auto relative = [&] { return static_cast<std::uint64_t>(out.size() - options.prefix); };
    for (const RawMember& m : members) {
        const std::uint32_t crc = Crc32(0, m.data.data(), m.data.size());
        const auto size = static_cast<std::uint32_t>(m.data.size());
        // When zip64Size is set, the Zip64 fields claim that size, but the bytes written are still
        // the real m.data.
        const std::uint64_t claimed = options.zip64Size ? options.zip64Size : size;
        const std::uint64_t offset = relative();
        LocalHeader local;
        local.versionNeeded = options.zip64Entries ? 45 : 10;
        local.flags = m.flags;
        local.crc = crc;
        // With zip64Entries set, both 32-bit sizes hold the marker and the values move to the
        // extra field. The local field holds 16 bytes (two sizes); the central one holds 24 bytes
        // (two sizes and the offset).
        local.compressedSize = local.size = options.zip64Entries ? kZip64Marker32 : size;
        local.nameLength = static_cast<std::uint16_t>(m.name.size());
        Bytes localExtra;
        if (options.zip64Entries) {
            Put16(localExtra, kZip64ExtraId);
            Put16(localExtra, 16);
            Put64(localExtra, claimed);
            Put64(localExtra, claimed);
        }
        local.extraLength = static_cast<std::uint16_t>(localExtra.size());
        AppendLocalHeader(out, local);
        append(out, m.name);
        append(out, localExtra);
        append(out, m.data);

        CentralHeader h;
        h.versionMadeBy = m.madeBy;
        h.versionNeeded = local.versionNeeded;
        h.flags = m.flags;
        h.crc = crc;
        h.compressedSize = h.size = local.compressedSize;
        h.nameLength = local.nameLength;
        h.localOffset = options.zip64Entries ? kZip64Marker32 : static_cast<std::uint32_t>(offset);
        Bytes extra;
        if (options.zip64Entries) {
            Put16(extra, kZip64ExtraId);
            Put16(extra, 24);
            Put64(extra, claimed);
            Put64(extra, claimed);
            Put64(extra, offset);
        }
        h.extraLength = static_cast<std::uint16_t>(extra.size());
        AppendCentralHeader(central, h);
        append(central, m.name);
        append(central, extra);
    }
    // Taken before the central directory is appended, so it points at the first central header.
    const std::uint64_t directoryOffset = relative();
    append(out, central);
    if (options.zip64End) {
        // The Zip64 end record is written as: signature, length of the rest (record size minus the
        // 12 bytes of signature and length), made by, version needed, two disk numbers of zero,
        // two entry counts, directory size, directory offset. The locator follows with disk 0,
        // this record's offset and a total of 1 disk.
        const std::uint64_t recordOffset = relative();
        Put32(out, kZip64EndSignature);
        Put64(out, kZip64EndRecordSize - 12);
        Put16(out, 0x031E);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, members.size());
        Put64(out, members.size());
        Put64(out, central.size());
        Put64(out, directoryOffset);
        Put32(out, kZip64LocatorSignature);
        Put32(out, 0);
        Put64(out, recordOffset);
        Put32(out, 1);
    }
    EndRecord end;
    // The markers replace the real values only when the Zip64 record exists. Otherwise the end
    // record keeps the real counts, size and offset, even after a Zip64 record.
    const bool markers = options.zip64End && options.markersInEnd;
    end.diskEntries = end.totalEntries = markers ? kZip64Marker16 : static_cast<std::uint16_t>(members.size());
    end.directorySize = markers ? kZip64Marker32 : static_cast<std::uint32_t>(central.size());
    end.directoryOffset = markers ? kZip64Marker32 : static_cast<std::uint32_t>(directoryOffset);
    AppendEndRecord(out, end);
    return out;
}

Bomb QuotedOverlapBomb(int files, std::size_t kernelBytes)
{
    const Bytes kernel = deflated(kernelBytes, 'a');
    const std::string kernelOut(kernelBytes, 'a');
    // From the last entry back: each one's data is a stored block holding the
    // next local header, then the next entry's data.
    std::vector<std::string> names;
    // files must be at least 1, because the last entry is set up before the loop.
    for (int i = 0; i < files; ++i) names.push_back("bomb" + std::to_string(i) + ".txt");
    std::vector<Bytes> locals(static_cast<std::size_t>(files));
    std::vector<std::uint32_t> crcs(files), sizes(files), compressed(files);
    crcs[files - 1] = Crc32(0, kernelOut.data(), kernelOut.size());
    sizes[files - 1] = static_cast<std::uint32_t>(kernelBytes);
    compressed[files - 1] = static_cast<std::uint32_t>(kernel.size());
    locals[files - 1] = localBytes(names[files - 1], crcs[files - 1], compressed[files - 1], sizes[files - 1]);
    // The loop works backward because each entry's header needs the next entry's local header and
    // sizes. For files = 2 the layout is: local0, 5 bytes of stored-block header, local1, kernel.
    // Entry 0 then inflates to local1's bytes followed by the kernel's output, and its CRC joins
    // the two with crc32_combine.
    for (int i = files - 2; i >= 0; --i) {
        const Bytes& quoted = locals[i + 1];
        const auto quotedSize = static_cast<std::uint32_t>(quoted.size());
        const std::uint32_t quotedCrc = Crc32(0, quoted.data(), quoted.size());
        crcs[i] = static_cast<std::uint32_t>(crc32_combine(quotedCrc, crcs[i + 1], sizes[i + 1]));
        sizes[i] = quotedSize + sizes[i + 1];
        // The 5 counts the stored block's header byte, its 16-bit length and the length's
        // complement. Entry i's compressed data runs on through every later entry's data.
        compressed[i] = 5 + quotedSize + compressed[i + 1];
        locals[i] = localBytes(names[i], crcs[i], compressed[i], sizes[i]);
    }
    Bomb bomb;
    for (int i = 0; i < files; ++i) {
        // This is where entry i's local header starts. The quoted header of the previous entry is
        // these same bytes.
        const auto offset = static_cast<std::uint32_t>(bomb.bytes.size());
        append(bomb.bytes, locals[i]);
        if (i + 1 < files) {
            const auto length = static_cast<std::uint16_t>(locals[i + 1].size());
            // A stored block that is not the last: its header byte, the length and its complement.
            bomb.bytes.push_back(0x00);
            Put16(bomb.bytes, length);
            Put16(bomb.bytes, static_cast<std::uint16_t>(~length));
        } else {
            append(bomb.bytes, kernel);
        }
        bomb.entries.push_back(bombEntry(names[i], crcs[i], compressed[i], sizes[i], offset));
        // Each size already includes every later entry's output. With three entries, kernel K and
        // local header length L, the sizes are 2L+K, L+K and K, so the total is about 3K.
        bomb.expandedSize += sizes[i];
    }
    finishBomb(bomb);
    return bomb;
}

Bomb SharedDataBomb(int files, std::size_t kernelBytes)
{
    const Bytes kernel = deflated(kernelBytes, 'b');
    const std::string kernelOut(kernelBytes, 'b');
    const std::uint32_t crc = Crc32(0, kernelOut.data(), kernelOut.size());
    const auto size = static_cast<std::uint32_t>(kernelBytes), packed = static_cast<std::uint32_t>(kernel.size());
    Bomb bomb;
    // There is one local header, named "kernel", at offset 0, followed by its data.
    append(bomb.bytes, localBytes("kernel", crc, packed, size));
    append(bomb.bytes, kernel);
    for (int i = 0; i < files; ++i) {
        // Every central entry has its own name but points at offset 0. Each one therefore inflates
        // the same data, and expandedSize grows by kernelBytes per entry.
        bomb.entries.push_back(bombEntry("copy" + std::to_string(i) + ".txt", crc, packed, size, 0));
        bomb.expandedSize += size;
    }
    finishBomb(bomb);
    return bomb;
}

} // namespace ziptest
