// Texts made from the fixed part and the translation table of a version
// resource. Pure code: no Windows headers, so it is tested natively.
#pragma once

#include <cstdint>
#include <string>

// The file type (and, for drivers and fonts, the subtype) as the readers show it.
std::string FileTypeText(uint32_t fileType, uint32_t fileSubtype);

// The name of a string table: language and code page as four lower-case
// hexadecimal digits each, language first ("040904b0").
std::string TranslationText(uint16_t language, uint16_t codePage);

// The six flags of the fixed part. A flag counts only where the file's flag
// mask says the bit is valid.
struct VersionFlags {
    bool isDebug = false;
    bool isPreRelease = false;
    bool isInfoInferred = false;
    bool isPrivateBuild = false;
    bool isPatched = false;
    bool isSpecialBuild = false;

    bool operator==(const VersionFlags&) const = default;
};

VersionFlags VersionFlagsOf(uint32_t fileFlags, uint32_t fileFlagsMask);
