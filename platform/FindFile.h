// Iterates the entries a file-search mask matches (all attributes), skipping
// "." and "..". Masks of any length work, on drives and on shares.
#pragma once

#include <windows.h>

#include <string>

#include "platform/UniqueHandle.h"

// Whether FileName names an existing file (not a folder), at any length.
bool FileExists(const std::string& fileName);

class FindFile {
public:
    explicit FindFile(const std::string& mask);
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;

    // Moves to the next entry; false when there is none (also when the search found nothing).
    bool next();

    std::string name() const;
    // The name as the file system holds it, also where the ANSI code page lacks a character of it.
    std::wstring wideName() const { return data_.cFileName; }
    DWORD attributes() const { return data_.dwFileAttributes; }
    bool isDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isVolumeLabel() const { return (data_.dwFileAttributes & 0x8 /* volume label */) != 0; }

private:
    bool advance();

    // Before the handle: the handle's initialiser fills it.
    WIN32_FIND_DATAW data_{};
    UniqueFindHandle find_;
    bool first_ = true;
};
