// UnzDll's archive reader on arbitrary bytes: the directory, then every entry
// decoded (with and without a password) and its name checked for extraction.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ziplibs/format/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zipfmt::MemoryInput in(data, size);
    zipfmt::ArchiveDirectory dir;
    std::string error;
    if (!zipfmt::ReadArchiveDirectory(in, dir, error)) return 0;
    for (const zipfmt::ArchiveEntry& entry : dir.entries) {
        std::string path;
        zipfmt::SafeRelativePath(entry.name, path);
        std::uint64_t offset = 0;
        if (!zipfmt::LocateEntryData(in, dir, entry, offset, error)) continue;
        zipfmt::PasswordPassesCheck(in, entry, offset, "secret");
        std::uint64_t produced = 0;
        zipfmt::DecodeEntry(
            in, entry, offset, "secret",
            [&](const unsigned char*, std::size_t n) {
                produced += n;
                return true;
            },
            {});
    }
    return 0;
}
