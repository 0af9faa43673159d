// The version resource of an executable or library as text fields. Both readers
// are silent: a missing file or resource simply fills nothing.
#pragma once

#include <windows.h>

#include <string>

#include "inventory/VersionText.h"

// Filled from the string table that the file's first translation entry names.
struct TEXEVersionData {
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string OriginalFileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    std::string PrivateBuild;
    std::string SpecialBuild;
};

// Filled from the fixed string table "040904E4" (U.S. English, code page 1252)
// and the fixed part, with the shell's type name of the file.
struct TFileVersionInfo {
    std::string TypeName; // at most 80 characters
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string OriginalFileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    std::string SpecialBuild;
    std::string PrivateBuild;
    std::string FileType;
    bool IsDebug = false;
    bool IsPreRelease = false;
    bool IsInfoInferred = false;
    bool IsPrivateBuild = false;
    bool IsPatched = false;
    bool IsSpecialBuild = false;
};

// Writes only the fields whose key the file has; the others keep their text.
void ReadEXEVersionData(const std::string& fileName, TEXEVersionData& data);

// Resets every field, then fills what the file gives.
void ReadFileVersionInfo(const std::string& fileName, TFileVersionInfo& info);

// The same without the shell: every field but TypeName. For callers that show no
// type name (asking the shell costs more than reading the resource).
void ReadFileVersionResource(const std::string& fileName, TFileVersionInfo& info);

std::string FileTypeText(const VS_FIXEDFILEINFO& fixed);
