/*
 * Walks the matches of a search mask through the wide search functions: the constructor fetches
 * the first match, and next() reports it before asking for more, passing over "." and "..".
 * FileExists falls back to such a search when the attribute query fails.
 */
#include "platform/FindFile.h"

#include <cwchar>

#include "platform/CodePage.h"
#include "platform/FilePath.h"

FindFile::FindFile(const std::string& mask) : find_(FindFirstFileW(WideFilePath(mask).c_str(), &data_)) {}

std::string FindFile::name() const { return FromWide(data_.cFileName); }

bool FindFile::advance()
{
    if (!find_) return false;
    // The constructor's search already filled data_, so the first call only reports that entry.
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

bool FileExists(const std::string& fileName)
{
    const DWORD attributes = GetFileAttributesW(WideFilePath(fileName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
    // Some files (in use by the system, for one) deny the attribute query but still list.
    if (fileName.empty()) return false;
    FindFile find(fileName);
    return find.next() && !find.isDirectory() && !find.isVolumeLabel();
}
