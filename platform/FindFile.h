// Iterates the entries a file-search mask matches (all attributes), skipping
// "." and "..". Masks of any length work.
#pragma once

#include <windows.h>

#include <string>

class FindFile {
public:
    explicit FindFile(const std::string& mask);
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;
    ~FindFile();

    // Moves to the next entry; false when there is none (also when the search found nothing).
    bool next();

    std::string name() const;
    DWORD attributes() const { return data_.dwFileAttributes; }
    bool isDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isVolumeLabel() const { return (data_.dwFileAttributes & 0x8 /* volume label */) != 0; }

private:
    bool advance();

    HANDLE find_ = INVALID_HANDLE_VALUE;
    bool first_ = true;
    WIN32_FIND_DATAW data_{};
};
