/*
 * Encodes file data and lays out the archive. EncodeEntryData sends input through an Encoder,
 * which writes the encryption header or the AES salt and verifier, encrypts each chunk in place,
 * appends the AES code and counts every byte written. Deflating is tried first; when it does not
 * shrink the data, the output is rewound and the file is stored. ArchiveWriter writes each entry's
 * local header, data and optional descriptor, and keeps its central record in memory. finish must
 * come last, writing all central records and the end record.
 */
#include "ziplibs/format/ZipWriter.h"

#include "ziplibs/format/ZipCrypto.h"

namespace zipfmt {

namespace {

// Buffer size for the stored pass and for copying entries, so memory stays fixed whatever the file
// size.
constexpr std::size_t kChunk = 256 * 1024;
// 2 MiB of input must be reported before the incompressible check in the probe can give up on
// deflating.
constexpr std::uint64_t kIncompressibleProbe = 2u << 20;

// Wraps the output with the chosen encryption and counts written_, including the header, salt,
// verifier and code. After end(), written() is the entry's compressed size.
class Encoder {
public:
    // Keeps references, so options and out must outlive the encoder.
    Encoder(const EncodeOptions& options, std::uint16_t checkTime, OutputFile& out)
        : options_(options), checkTime_(checkTime), out_(out), keys_(options.password)
    {
    }

    // Starts the data: the encryption header (its check byte from the time,
    // because the CRC is not known before the data has been read), or the AES
    // salt (new for every start) and password verifier.
    bool begin()
    {
        // Resetting the count lets begin() run a second time after a seek, for the stored retry.
        written_ = 0;
        if (!options_.encrypt) return true;
        if (options_.aes) return beginAes();
        // Keys are rebuilt from the password, so a second begin() does not continue the cipher
        // state left by the abandoned deflate output.
        keys_ = ZipCryptoKeys(options_.password);
        unsigned char header[kEncryptionHeaderSize];
        // The 11 salt bytes and the time's high byte fill the 12-byte header, which goes through
        // put() and is encrypted and counted like the data.
        std::copy(options_.salt.begin(), options_.salt.end(), header);
        header[11] = static_cast<unsigned char>(checkTime_ >> 8);
        return put(header, sizeof header);
    }
    // Encrypts data in place, so the buffer no longer holds plaintext afterwards; callers compute
    // the CRC before calling it.
    bool put(unsigned char* data, std::size_t n)
    {
        if (options_.encrypt) {
            if (options_.aes) {
                if (!aes_.encrypt(data, n)) return false;
            } else {
                keys_.encrypt(data, n);
            }
        }
        return raw(data, n);
    }
    // Ends the data: the AES code after it.
    bool end()
    {
        // Only AES entries carry something after the data; the traditional scheme adds nothing.
        if (!options_.encrypt || !options_.aes) return true;
        unsigned char mac[kAesMacSize];
        return aes_.finish(mac) && raw(mac, sizeof mac);
    }
    std::uint64_t written() const { return written_; }

private:
    // Draws a fresh salt on every call, so a restarted entry gets a new salt and verifier. Both
    // are written unencrypted through raw(). The salt size for 256-bit keys fits the 16-byte
    // buffer.
    bool beginAes()
    {
        unsigned char salt[16];
        unsigned char verifier[kAesVerifierSize];
        const std::size_t saltSize = AesSaltSize(kAesStrength256);
        return options_.aes->random(salt, saltSize) &&
               aes_.begin(*options_.aes, options_.password, kAesStrength256, salt, verifier) && raw(salt, saltSize) &&
               raw(verifier, sizeof verifier);
    }
    // Counts n even when the write fails; every caller stops on false, so the overstated count is
    // never used.
    bool raw(const unsigned char* data, std::size_t n)
    {
        written_ += n;
        return out_.write(data, n);
    }

    const EncodeOptions& options_;
    std::uint16_t checkTime_;
    OutputFile& out_;
    ZipCryptoKeys keys_;
    AesEntryCipher aes_;
    std::uint64_t written_ = 0;
};

// Reads at explicit offsets from zero, so it does not depend on where an earlier pass left the
// input. With size zero, crc stays 0 and nothing is written.
EncodeStatus storePass(InputFile& in, Encoder& encoder, std::uint64_t size, std::uint32_t& crc)
{
    Bytes buffer(kChunk);
    crc = 0;
    for (std::uint64_t offset = 0; offset < size;) {
        // Example: 600 KiB is read as 256, 256 and 88 KiB.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, buffer.size()));
        if (!in.readExact(offset, buffer.data(), want)) return EncodeStatus::ReadError;
        // The CRC must come before put(), which encrypts the buffer in place.
        crc = Crc32(crc, buffer.data(), want);
        if (!encoder.put(buffer.data(), want)) return EncodeStatus::WriteError;
        offset += want;
    }
    return EncodeStatus::Ok;
}

} // namespace

EncodeStatus EncodeEntryData(InputFile& in, const EncodeOptions& options, std::uint16_t dosTime, OutputFile& out,
                             const ProgressFn& progress, EncodedInfo& info, BlockDeflater* blocks)
{
    info = EncodedInfo{};
    const std::uint64_t size = in.size();
    // The limit leaves room for the encryption overhead, so even the stored, encrypted form fits
    // in 32-bit sizes.
    if (size > kMaxEntrySize) return EncodeStatus::TooLarge;
    info.size = size;
    info.flags = EntryFlags(options);
    info.aes = options.encrypt && options.aes;
    // The position before the encryption header, so the stored retry rewrites the header as well.
    const std::uint64_t start = out.position();
    Encoder encoder(options, dosTime, out);
    if (!encoder.begin()) return EncodeStatus::WriteError;

    bool deflated = false;
    // Empty files and level 0 go straight to the stored path; deflating an empty input could not
    // come out smaller.
    if (options.level > 0 && size > 0) {
        // Header bytes are excluded from the comparisons below, so only data output is weighed
        // against input.
        const std::uint64_t headerBytes = encoder.written();
        bool shrinks = true, writeFailed = false;
        // Returning false stops the deflater with SinkStopped. Example: for a size of 1000 with a
        // 12-byte header, once written() reaches 1012 shrinks turns false and deflating stops.
        const DeflateSink sink = [&](unsigned char* data, std::size_t n) {
            if (!encoder.put(data, n)) {
                writeFailed = true;
                return false;
            }
            // Already as large as the whole file: it cannot end smaller.
            shrinks = encoder.written() - headerBytes < size;
            return shrinks;
        };
        // Data whose first megabytes do not shrink at all (already compressed) is stored
        // without deflating the rest. Only blocks end with all their output written,
        // so only in blocks is that measured exactly.
        const bool inBlocks = blocks && size > blocks->blockSize();
        std::uint64_t consumed = 0;
        bool givenUp = false;
        // Wraps the caller's progress. In block mode, once at least 2 MiB has been consumed with
        // output at least as large, it sets givenUp and stops the deflater through a Cancelled
        // status.
        const ProgressFn probe = [&](std::uint64_t n) {
            if (progress && !progress(n)) return false;
            consumed += n;
            if (inBlocks && consumed >= kIncompressibleProbe && encoder.written() - headerBytes >= consumed) {
                givenUp = true;
                shrinks = false;
                return false;
            }
            return true;
        };
        std::uint64_t bytesRead = 0;
        // Both paths deflate into the same encoder and report the CRC and the number of bytes
        // read.
        const BlockStatus status =
            inBlocks ? blocks->deflate(in, size, options.level, sink, probe, info.crc, bytesRead)
                     : BlockDeflater::deflateHere(in, size, options.level, sink, probe, info.crc, bytesRead);
        // A Cancelled caused by the probe's give-up is not the user's cancel, and a SinkStopped
        // without a write failure only means the data did not shrink; both fall through to the
        // stored retry.
        switch (status) {
        case BlockStatus::ReadError: return EncodeStatus::ReadError;
        case BlockStatus::Cancelled:
            if (!givenUp) return EncodeStatus::Cancelled;
            break;
        case BlockStatus::DeflateError: return EncodeStatus::WriteError;
        case BlockStatus::SinkStopped:
            if (writeFailed) return EncodeStatus::WriteError;
            break;
        case BlockStatus::Ok: break;
        }
        deflated = shrinks;
        if (!deflated) {
            // Read again for the stored form, which must give the same bytes.
            const std::uint32_t firstCrc = info.crc;
            // A stopped deflate read only a prefix, so its CRC can be compared with the stored
            // pass only when it read the whole file.
            const bool complete = bytesRead == size;
            if (!out.seek(start) || !encoder.begin()) return EncodeStatus::WriteError;
            std::uint32_t crc = 0;
            if (EncodeStatus s = storePass(in, encoder, size, crc); s != EncodeStatus::Ok) return s;
            // Different CRCs mean the input changed between the two reads.
            if (complete && crc != firstCrc) return EncodeStatus::Changed;
            info.crc = crc;
            // Deflate output may have run past the end of the stored form; truncating drops those
            // leftover bytes.
            if (!out.truncateHere()) return EncodeStatus::WriteError;
            // The probe reported only the bytes consumed before giving up, so the rest is reported
            // here to bring the total to size.
            if (givenUp && progress && !progress(size - consumed)) return EncodeStatus::Cancelled;
        }
    } else {
        if (EncodeStatus s = storePass(in, encoder, size, info.crc); s != EncodeStatus::Ok) return s;
        // The stored path reports the whole size at once, after all of it is written.
        if (progress && size > 0 && !progress(size)) return EncodeStatus::Cancelled;
    }
    if (!encoder.end()) return EncodeStatus::WriteError;
    info.method = deflated ? kMethodDeflated : kMethodStored;
    // Includes the header, salt, verifier and code, which is what the local header must declare.
    info.compressedSize = encoder.written();
    return EncodeStatus::Ok;
}

// Runs before each entry: the count must stay below kMaxEntries and the start offset within 32
// bits. The entry itself may still push the archive past the limit, which finish checks again.
bool ArchiveWriter::beginEntry(std::string& error)
{
    if (central_.size() >= kMaxEntries) {
        error = "the archive would hold more than 65534 entries, which needs Zip64 (not supported)";
        return false;
    }
    if (out_.position() > kMaxSize32) {
        error = "the archive would grow past 4 GiB, which needs Zip64 (not supported)";
        return false;
    }
    return true;
}

// Joins header, name and extra into one buffer for a single write. The header's length fields must
// already match name and extra.
bool ArchiveWriter::writeLocal(const LocalHeader& local, std::string_view name, const Bytes& extra, std::string& error)
{
    Bytes bytes;
    AppendLocalHeader(bytes, local);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    if (!out_.write(bytes.data(), bytes.size())) {
        error = out_.lastError();
        return false;
    }
    return true;
}

// Written only when the flag is set, which EntryFlags does for traditional encryption, or which a
// copied entry carries. The sizes fit 32 bits because kMaxEntrySize keeps them below the limit.
bool ArchiveWriter::writeDescriptor(const EncodedInfo& info, std::string& error)
{
    if (!(info.flags & kFlagDescriptor)) return true;
    Bytes bytes;
    Put32(bytes, kDescriptorSignature);
    Put32(bytes, info.crc);
    Put32(bytes, static_cast<std::uint32_t>(info.compressedSize));
    Put32(bytes, static_cast<std::uint32_t>(info.size));
    if (!out_.write(bytes.data(), bytes.size())) {
        error = out_.lastError();
        return false;
    }
    return true;
}

namespace {

LocalHeader localFor(const NewEntry& entry, const EncodedInfo& info)
{
    LocalHeader local;
    // 20 for deflated or encrypted data, else 10. A folder's default info gives 10.
    local.versionNeeded = (info.method == kMethodDeflated || (info.flags & kFlagEncrypted)) ? 20 : 10;
    local.flags = info.flags;
    local.method = info.method;
    local.time = entry.time.time;
    local.date = entry.time.date;
    local.crc = info.crc;
    local.compressedSize = static_cast<std::uint32_t>(info.compressedSize);
    local.size = static_cast<std::uint32_t>(info.size);
    local.nameLength = static_cast<std::uint16_t>(entry.name.size());
    if (entry.utf8) local.flags |= kFlagUtf8;
    // The extra length must match the field that extraFor builds through MakeAesField, since both
    // headers carry that field.
    if (info.aes) {
        // The method goes under the AES field; AE-2 leaves the CRC out (the code over the data stands for it).
        local.versionNeeded = 51;
        local.method = kMethodAes;
        if (AesVendorFor(info.size) == kAesVendorAe2) local.crc = 0;
        local.extraLength = static_cast<std::uint16_t>(kAesExtraDataSize + 4);
    }
    return local;
}

Bytes extraFor(const EncodedInfo& info)
{
    if (!info.aes) return {};
    AesField field;
    field.vendorVersion = AesVendorFor(info.size);
    field.method = info.method;
    return MakeAesField(field);
}

} // namespace

// Takes its values from the same localFor, so local and central headers agree. The name, extra and
// comment lengths are filled in by finish.
void ArchiveWriter::addCentral(const NewEntry& entry, const EncodedInfo& info, std::uint64_t localOffset)
{
    const LocalHeader local = localFor(entry, info);
    CentralEntry c;
    c.header.versionMadeBy = entry.utf8 ? kVersionMadeByUtf8 : kVersionMadeBy;
    c.header.versionNeeded = local.versionNeeded;
    c.header.flags = local.flags;
    c.header.method = local.method;
    c.header.time = local.time;
    c.header.date = local.date;
    c.header.crc = local.crc;
    c.header.compressedSize = local.compressedSize;
    c.header.size = local.size;
    c.header.nameLength = local.nameLength;
    c.header.externalAttributes = entry.externalAttributes;
    c.header.localOffset = static_cast<std::uint32_t>(localOffset);
    c.name = entry.name;
    c.extra = extraFor(info);
    central_.push_back(std::move(c));
}

// Copies the stored bytes unchanged from dataOffset. Only the local offset, the version and the
// local extra field are rebuilt; the central extra field and comment are kept as they were.
bool ArchiveWriter::copyEntry(InputFile& from, const ArchiveDirectory& dir, const ArchiveEntry& entry,
                              std::string& error)
{
    if (!beginEntry(error)) return false;
    std::uint64_t dataOffset = 0;
    if (!LocateEntryData(from, dir, entry, dataOffset, error)) return false;
    const std::uint64_t localOffset = out_.position();
    LocalHeader local;
    // Version 4.5 asks for Zip64, which the copy no longer uses.
    const std::uint16_t versionNeeded = entry.header.versionNeeded == 45 ? 20 : entry.header.versionNeeded;
    local.versionNeeded = versionNeeded;
    local.flags = entry.header.flags;
    local.method = entry.header.method;
    local.time = entry.header.time;
    local.date = entry.header.date;
    local.crc = entry.header.crc;
    local.compressedSize = entry.header.compressedSize;
    local.size = entry.header.size;
    local.nameLength = static_cast<std::uint16_t>(entry.name.size());
    // An AES entry's readers look for its field in the local header too.
    Bytes localExtra;
    // Without a found AES field the local extra stays empty; other extra fields are kept in the
    // central record only.
    if (AesField field; entry.header.method == kMethodAes && FindAesField(entry.extra, field))
        localExtra = MakeAesField(field);
    local.extraLength = static_cast<std::uint16_t>(localExtra.size());
    if (!writeLocal(local, entry.name, localExtra, error)) return false;
    Bytes buffer(kChunk);
    // Copies exactly compressedSize bytes, in chunks of kChunk.
    for (std::uint64_t done = 0; done < entry.header.compressedSize;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(entry.header.compressedSize - done, buffer.size()));
        if (!from.readExact(dataOffset + done, buffer.data(), want)) {
            error = from.lastError();
            return false;
        }
        if (!out_.write(buffer.data(), want)) {
            error = out_.lastError();
            return false;
        }
        done += want;
    }
    EncodedInfo info;
    info.crc = entry.header.crc;
    info.size = entry.header.size;
    info.compressedSize = entry.header.compressedSize;
    info.flags = entry.header.flags;
    // Rebuilt from the central values, since the source's own descriptor is not copied.
    if (!writeDescriptor(info, error)) return false;
    CentralEntry c;
    c.header = entry.header;
    c.header.versionNeeded = versionNeeded;
    c.header.diskStart = 0;
    c.header.localOffset = static_cast<std::uint32_t>(localOffset);
    c.name = entry.name;
    c.extra = entry.extra;
    c.comment = entry.comment;
    central_.push_back(std::move(c));
    return true;
}

bool ArchiveWriter::addFolder(const NewEntry& entry, std::string& error)
{
    // A folder has no data, and its default info has no flags, so no descriptor is written either.
    if (!beginEntry(error)) return false;
    const std::uint64_t localOffset = out_.position();
    EncodedInfo info;
    if (!writeLocal(localFor(entry, info), entry.name, {}, error)) return false;
    addCentral(entry, info, localOffset);
    return true;
}

EncodeStatus ArchiveWriter::addFile(const NewEntry& entry, InputFile& in, const EncodeOptions& options,
                                    const ProgressFn& progress, std::string& error, BlockDeflater* blocks)
{
    // Both limits of beginEntry are reported as TooLarge.
    if (!beginEntry(error)) return EncodeStatus::TooLarge;
    const std::uint64_t localOffset = out_.position();
    EncodedInfo info;
    info.flags = EntryFlags(options);
    info.aes = options.encrypt && options.aes;
    // This first header carries provisional sizes. The second header keeps the same length: the
    // name is the same, and the extra depends only on aes, which does not change. So overwriting
    // it leaves the data in place.
    info.method = options.level > 0 ? kMethodDeflated : kMethodStored;
    // The sizes are known only afterwards: the header is written again then.
    if (!writeLocal(localFor(entry, info), entry.name, extraFor(info), error)) return EncodeStatus::WriteError;
    const EncodeStatus status = EncodeEntryData(in, options, entry.time.time, out_, progress, info, blocks);
    if (status != EncodeStatus::Ok) {
        // Statuses other than read and write errors leave error empty; the caller tells them apart
        // by the status.
        if (status == EncodeStatus::WriteError)
            error = out_.lastError();
        else if (status == EncodeStatus::ReadError)
            error = in.lastError();
        return status;
    }
    const std::uint64_t end = out_.position();
    // Seeks back to the header, rewrites it with the final CRC, sizes and method, then returns to
    // the end for whatever follows.
    if (!out_.seek(localOffset) || !writeLocal(localFor(entry, info), entry.name, extraFor(info), error) ||
        !out_.seek(end)) {
        // Keeps a message writeLocal already set; otherwise a failed seek supplies out_'s error.
        if (error.empty()) error = out_.lastError();
        return EncodeStatus::WriteError;
    }
    if (!writeDescriptor(info, error)) return EncodeStatus::WriteError;
    addCentral(entry, info, localOffset);
    return EncodeStatus::Ok;
}

// data must already be the full encoded form, with encryption header and code, as info describes
// it, so the header is written once with final values.
bool ArchiveWriter::addEncoded(const NewEntry& entry, const EncodedInfo& info, const Bytes& data, std::string& error)
{
    if (!beginEntry(error)) return false;
    const std::uint64_t localOffset = out_.position();
    if (!writeLocal(localFor(entry, info), entry.name, extraFor(info), error)) return false;
    // Empty data skips the write.
    if (!data.empty() && !out_.write(data.data(), data.size())) {
        error = out_.lastError();
        return false;
    }
    if (!writeDescriptor(info, error)) return false;
    addCentral(entry, info, localOffset);
    return true;
}

bool ArchiveWriter::finish(std::string_view comment, std::string& error)
{
    // The directory's offset, which the end record declares.
    const std::uint64_t start = out_.position();
    Bytes bytes;
    for (const CentralEntry& c : central_) {
        CentralHeader h = c.header;
        h.nameLength = static_cast<std::uint16_t>(c.name.size());
        h.extraLength = static_cast<std::uint16_t>(c.extra.size());
        h.commentLength = static_cast<std::uint16_t>(c.comment.size());
        AppendCentralHeader(bytes, h);
        bytes.insert(bytes.end(), c.name.begin(), c.name.end());
        bytes.insert(bytes.end(), c.extra.begin(), c.extra.end());
        bytes.insert(bytes.end(), c.comment.begin(), c.comment.end());
    }
    // The start, the directory size and its end must each fit 32 bits, or the end record could not
    // hold them.
    if (start > kMaxSize32 || bytes.size() > kMaxSize32 || start + bytes.size() > kMaxSize32) {
        error = "the archive would grow past 4 GiB, which needs Zip64 (not supported)";
        return false;
    }
    EndRecord end;
    // The count fits 16 bits because beginEntry refuses more than kMaxEntries entries.
    end.diskEntries = end.totalEntries = static_cast<std::uint16_t>(central_.size());
    end.directorySize = static_cast<std::uint32_t>(bytes.size());
    end.directoryOffset = static_cast<std::uint32_t>(start);
    // The comment is cut to what the 16-bit length field holds.
    const std::string_view kept = comment.substr(0, kMaxCommentLength);
    end.commentLength = static_cast<std::uint16_t>(kept.size());
    AppendEndRecord(bytes, end);
    bytes.insert(bytes.end(), kept.begin(), kept.end());
    // Truncation makes the file end at the end record and drops whatever the file held past it.
    if (!out_.write(bytes.data(), bytes.size()) || !out_.truncateHere()) {
        error = out_.lastError();
        return false;
    }
    return true;
}

} // namespace zipfmt
