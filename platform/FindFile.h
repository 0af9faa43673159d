// Iterates the entries a file-search mask matches, skipping "." and "..".
#pragma once

#include <windows.h>

#include <string>

class FindFile {
public:
    // Starts the search; all attributes are matched, as FindFirstFile does.
    explicit FindFile(const std::string& mask);
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;
    ~FindFile();

    // Moves to the next entry; false when there is none (also when the search found nothing).
    bool next();

    const WIN32_FIND_DATAA& data() const { return data_; }
    std::string name() const { return data_.cFileName; }
    bool isDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isVolumeLabel() const { return (data_.dwFileAttributes & 0x8 /* faVolumeID */) != 0; }

private:
    bool advance();

    HANDLE find_ = INVALID_HANDLE_VALUE;
    bool first_ = true;
    WIN32_FIND_DATAA data_{};
};
