// UnzDll's archive reader on arbitrary bytes: the directory, then every entry
// decoded (with and without a password) and its name checked for extraction.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../FakeAes.h"
#include "ziplibs/format/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zipfmt::MemoryInput in(data, size);
    zipfmt::ArchiveDirectory dir;
    std::string error;
    if (!zipfmt::ReadArchiveDirectory(in, dir, error)) return 0;
    // AES entries are parsed and decoded too, with stand-in primitives.
    static const ziptest::FakeAesProvider aes;
    for (const zipfmt::ArchiveEntry& entry : dir.entries) {
        std::string path;
        zipfmt::SafeRelativePath(entry.name, path);
        std::uint64_t offset = 0;
        if (!zipfmt::LocateEntryData(in, dir, entry, offset, error)) continue;
        zipfmt::PasswordPassesCheck(in, entry, offset, "secret", &aes);
        std::uint64_t produced = 0;
        zipfmt::DecodeEntry(
            in, entry, offset, "secret",
            [&](const unsigned char*, std::size_t n) {
                produced += n;
                return true;
            },
            {}, &aes);
    }
    return 0;
}
