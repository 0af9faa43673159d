/*
 * Checks that BlockDeflater, which deflates its input in fixed-size blocks on worker threads,
 * yields one raw deflate stream that zlib inflates back to the input, with the same bytes for any
 * thread count, a CRC and byte count matching the input, and a size close to that of one deflater.
 * deflateWith runs either a pool or, given null, the single-deflater deflateHere, and collects the
 * output through a sink; inflateRaw undoes it. Later tests stop a run early through the sink, a
 * progress cancel or a short read, and pass the pool to the archive writer and to EncodeEntryData,
 * where data whose start does not shrink is stored.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>

#include "ziplibs/format/BlockDeflate.h"
#include "ziplibs/format/ZipCrypto.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipWriter.h"

using namespace zipfmt;

namespace {

constexpr std::size_t kBlock = 64 * 1024; // small blocks, so small inputs cross many of them

// Text with long-range repeats (so priming matters), then a stretch of noise.
Bytes mixedBytes(std::size_t n, unsigned seed)
{
    // Seeded per call, so a given size always gets the same bytes.
    std::mt19937 random(seed);
    static const char* const words[] = {"archive ", "entry ", "block ", "deflate ", "window ", "thread ", "\r\n"};
    Bytes out;
    // Words fill the first three quarters; for n = 1 the limit 1 × 3 / 4 is 0, so the loop is
    // skipped and the single byte is noise.
    while (out.size() < n * 3 / 4) {
        const char* w = words[random() % 7];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
    }
    while (out.size() < n) out.push_back(static_cast<unsigned char>(random()));
    // The last word can overshoot, even past n: for n = 2 the limit is 1, one word of up to 9
    // bytes goes in, and this cuts it back to 2.
    out.resize(n);
    return out;
}

Bytes inflateRaw(const Bytes& deflated, std::size_t expected)
{
    // One byte more than expected, so a longer stream still reaches its end and shows up as a
    // mismatch in the comparison.
    Bytes out(expected + 1);
    z_stream z{};
    // Negative window bits mean raw deflate with no zlib header or trailer, the form ZIP entry
    // data takes.
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = const_cast<unsigned char*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    // Input left over would mean the stream ended before all of the deflated bytes.
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

struct Deflated {
    BlockStatus status;
    Bytes deflated;
    std::uint32_t crc = 0;
    std::uint64_t read = 0;
};

Deflated deflateWith(BlockDeflater* blocks, const Bytes& data, int level)
{
    MemoryInput in(data);
    Deflated run;
    // Keeps every chunk and returns true, so the run never stops on the sink's account.
    const DeflateSink sink = [&](unsigned char* p, std::size_t n) {
        run.deflated.insert(run.deflated.end(), p, p + n);
        return true;
    };
    // A null pool selects the static single-deflater path, the reference here; {} passes no
    // progress callback.
    run.status = blocks ? blocks->deflate(in, data.size(), level, sink, {}, run.crc, run.read)
                        : BlockDeflater::deflateHere(in, data.size(), level, sink, {}, run.crc, run.read);
    return run;
}

} // namespace

// One stream whatever the thread count: the same bytes, the input back, its CRC.
TEST(BlockDeflate, JoinedBlocksInflateAsOneStream)
{
    // Sizes on either side of one block boundary plus multi-block ones, so the last block is
    // short, full or partial.
    const std::size_t sizes[] = {1, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 12345, 9 * kBlock};
    for (const std::size_t size : sizes) {
        const Bytes data = mixedBytes(size, static_cast<unsigned>(size));
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        const Deflated serial = deflateWith(nullptr, data, 6);
        ASSERT_EQ(serial.status, BlockStatus::Ok);
        EXPECT_EQ(inflateRaw(serial.deflated, size), data);
        Bytes first;
        for (const unsigned threads : {1u, 2u, 3u}) {
            // A fresh pool per thread count, each cutting kBlock-sized blocks.
            BlockDeflater blocks(threads, kBlock);
            const Deflated run = deflateWith(&blocks, data, 6);
            ASSERT_EQ(run.status, BlockStatus::Ok) << size << " bytes, " << threads << " threads";
            EXPECT_EQ(run.crc, crc) << size;
            EXPECT_EQ(run.read, size);
            EXPECT_EQ(inflateRaw(run.deflated, size), data) << size << " bytes, " << threads << " threads";
            // The one-thread output is the reference the two- and three-thread runs must equal
            // byte for byte.
            if (threads == 1) first = run.deflated;
            EXPECT_EQ(run.deflated, first) << "the bytes depend on the thread count";
            // Primed blocks lose almost nothing against one deflater.
            EXPECT_LE(run.deflated.size(), serial.deflated.size() + serial.deflated.size() / 100 + 64) << size;
        }
    }
}

// A sink that stops, a cancel and a failing read end the run early, and every block is finished first.
TEST(BlockDeflate, StopsEarlyWithoutLeavingWork)
{
    const Bytes data = mixedBytes(20 * kBlock, 7);
    BlockDeflater blocks(2, kBlock);
    MemoryInput in(data);
    std::uint32_t crc = 0;
    std::uint64_t read = 0;
    int calls = 0;
    EXPECT_EQ(blocks.deflate(
                  in, data.size(), 6, [&](unsigned char*, std::size_t) { return ++calls < 3; }, {}, crc, read),
              BlockStatus::SinkStopped);
    // The sink answers false on its third call; exactly 3 calls means no chunk is delivered after
    // the stop.
    EXPECT_EQ(calls, 3);
    std::uint64_t progressed = 0;
    EXPECT_EQ(blocks.deflate(
                  in, data.size(), 6, [](unsigned char*, std::size_t) { return true; },
                  [&](std::uint64_t n) {
                      progressed += n;
                      return progressed < 4 * kBlock;
                  },
                  crc, read),
              BlockStatus::Cancelled);
    // Progress answers false once the total reaches 4 blocks; a total of exactly 4 × kBlock means
    // no progress is reported after the cancel.
    EXPECT_EQ(progressed, 4 * kBlock);
    // Declares the full size but holds one byte less, so the last read comes up short.
    MemoryInput shorter(data.data(), data.size() - 1);
    EXPECT_EQ(blocks.deflate(
                  shorter, data.size(), 6, [](unsigned char*, std::size_t) { return true; }, {}, crc, read),
              BlockStatus::ReadError);
    // Still usable afterwards.
    EXPECT_EQ(deflateWith(&blocks, data, 1).status, BlockStatus::Ok);
}

// Entries written in blocks, encrypted or not, read back by the archive reader.
TEST(BlockDeflate, EntriesWrittenInBlocksReadBack)
{
    BlockDeflater blocks(2, kBlock);
    const Bytes text = mixedBytes(5 * kBlock + 99, 1);
    // Three blocks of random bytes, which the writer is expected to store.
    const Bytes noise = [] {
        Bytes n(3 * kBlock);
        std::mt19937 random(3);
        for (unsigned char& b : n) b = static_cast<unsigned char>(random());
        return n;
    }();
    // An empty password writes unencrypted entries; both passes share the one pool.
    for (const std::string password : {"", "Block pass"}) {
        MemoryOutput out;
        ArchiveWriter writer(out);
        std::string error;
        for (const Bytes* data : {&text, &noise}) {
            MemoryInput in(*data);
            EncodeOptions options;
            options.encrypt = !password.empty();
            options.password = password;
            NewEntry entry{data == &text ? "text.txt" : "noise.bin", MakeDosTime(2024, 5, 17, 10, 30, 42), 0x20};
            // The pool goes in last, so both entries are encoded through it.
            ASSERT_EQ(writer.addFile(entry, in, options, {}, error, &blocks), EncodeStatus::Ok) << error;
        }
        ASSERT_TRUE(writer.finish("", error)) << error;
        MemoryInput archive(out.bytes());
        ArchiveDirectory dir;
        ASSERT_TRUE(ReadArchiveDirectory(archive, dir, error)) << error;
        ASSERT_EQ(dir.entries.size(), 2u);
        EXPECT_EQ(dir.entries[0].header.method, kMethodDeflated);
        EXPECT_EQ(dir.entries[1].header.method, kMethodStored) << "noise is stored";
        for (std::size_t i = 0; i < 2; ++i) {
            std::uint64_t offset = 0;
            ASSERT_TRUE(LocateEntryData(archive, dir, dir.entries[i], offset, error)) << error;
            Bytes back;
            // Decoded bytes collect through the sink; the password must be the one the entries
            // were written with.
            const EntryResult result = DecodeEntry(archive, dir.entries[i], offset, password,
                                                   [&](const unsigned char* p, std::size_t n) {
                                                       back.insert(back.end(), p, p + n);
                                                       return true;
                                                   },
                                                   {});
            EXPECT_EQ(result, EntryResult::Ok) << i;
            EXPECT_EQ(back, i == 0 ? text : noise) << i;
        }
    }
}

// In blocks, data whose first megabytes do not shrink is stored without deflating
// the rest; data that shrinks at its start is deflated. Progress adds up to the size either way.
TEST(BlockDeflate, IncompressibleStartIsStored)
{
    std::mt19937 random(5);
    // 3 MiB of noise and 1 MiB of text, joined in both orders into 4 MiB inputs.
    Bytes noise(3u << 20);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    const Bytes text = mixedBytes(1u << 20, 6);
    Bytes noiseFirst = noise, textFirst = text;
    noiseFirst.insert(noiseFirst.end(), text.begin(), text.end());
    textFirst.insert(textFirst.end(), noise.begin(), noise.end());
    BlockDeflater blocks(2);
    // Null runs the single deflater, the other pass the two-thread pool.
    for (BlockDeflater* pool : {static_cast<BlockDeflater*>(nullptr), &blocks})
        for (const Bytes* data : {&noiseFirst, &textFirst}) {
            SCOPED_TRACE(pool ? "in blocks" : "one deflater");
            MemoryInput in(*data);
            MemoryOutput out;
            EncodeOptions options;
            options.encrypt = true;
            options.password = "probe";
            EncodedInfo info;
            std::uint64_t progressed = 0;
            ASSERT_EQ(
                EncodeEntryData(
                    in, options, 0x1234, out, [&](std::uint64_t n) { return (progressed += n), true; }, info, pool),
                EncodeStatus::Ok);
            EXPECT_EQ(progressed, data->size());
            // Only the pooled run of the noise-first input is stored; one deflater gives a
            // deflated entry for the very same bytes.
            EXPECT_EQ(info.method, data == &noiseFirst && pool ? kMethodStored : kMethodDeflated);
            // The CRC covers the plain input whatever the method and despite the encryption.
            EXPECT_EQ(info.crc, static_cast<std::uint32_t>(crc32(0, data->data(), static_cast<uInt>(data->size()))));
        }
}
