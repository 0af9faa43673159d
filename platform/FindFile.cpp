#include "platform/FindFile.h"

#include <cstring>

FindFile::FindFile(const std::string& mask) { find_ = FindFirstFileA(mask.c_str(), &data_); }

FindFile::~FindFile()
{
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
}

bool FindFile::advance()
{
    if (find_ == INVALID_HANDLE_VALUE) return false;
    if (first_) {
        first_ = false;
        return true;
    }
    return FindNextFileA(find_, &data_) != FALSE;
}

bool FindFile::next()
{
    while (advance()) {
        if (std::strcmp(data_.cFileName, ".") != 0 && std::strcmp(data_.cFileName, "..") != 0) return true;
    }
    return false;
}
