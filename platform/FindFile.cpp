#include "platform/FindFile.h"

#include <cwchar>

#include "platform/FilePath.h"

FindFile::FindFile(const std::string& mask) : find_(FindFirstFileW(WideFilePath(mask).c_str(), &data_)) {}

std::string FindFile::name() const { return AnsiText(data_.cFileName); }

bool FindFile::advance()
{
    if (!find_) return false;
    if (first_) {
        first_ = false;
        return true;
    }
    return FindNextFileW(find_.get(), &data_) != FALSE;
}

bool FindFile::next()
{
    while (advance()) {
        if (std::wcscmp(data_.cFileName, L".") != 0 && std::wcscmp(data_.cFileName, L"..") != 0) return true;
    }
    return false;
}
