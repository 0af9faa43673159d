/*
 * Turns the fixed-part numbers of a version resource into display texts: a file type name, a
 * string-table name and a set of flag booleans. Each function stands alone and keeps no state.
 */
#include "inventory/VersionText.h"

#include <cstdio>

namespace {

// Fixed-part values, as the version resource format defines them.
constexpr uint32_t kTypeUnknown = 0, kTypeApplication = 1, kTypeDll = 2, kTypeDriver = 3, kTypeFont = 4,
                   kTypeVirtualDevice = 5, kTypeStaticLibrary = 7;

constexpr uint32_t kDebug = 0x01, kPreRelease = 0x02, kPatched = 0x04, kPrivateBuild = 0x08, kInfoInferred = 0x10,
                   kSpecialBuild = 0x20;

// Indexed by driver subtype, so position matters: subtype 0 gives "Unknown Driver", 10 the last
// entry.
const char* const kDriverTexts[] = {
    "Unknown Driver", "Printer Driver", "Keyboard Driver",   "Language Driver", "Display Driver",        "Mouse Driver",
    "Network Driver", "System Driver",  "InstallableDriver", "Sound Driver",    "Communications Driver",
};

const char* const kFontTexts[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};

// Bounds-checked lookup: an index past the table gives an empty text, e.g. font subtype 4 with the
// four-entry font table.
template <size_t N>
std::string fromTable(const char* const (&table)[N], uint32_t index)
{
    return index < N ? table[index] : "";
}

} // namespace

std::string FileTypeText(uint32_t fileType, uint32_t fileSubtype)
{
    switch (fileType) {
    case kTypeUnknown: return "Unknown";
    case kTypeApplication: return "Application";
    case kTypeDll: return "DLL";
    case kTypeDriver: return fromTable(kDriverTexts, fileSubtype);
    case kTypeFont: return fromTable(kFontTexts, fileSubtype);
    case kTypeVirtualDevice: {
        char hex[16];
        // The subtype as eight upper-case hexadecimal digits, zero-padded: 0x1A gives "0000001A".
        std::snprintf(hex, sizeof hex, "%.8X", static_cast<unsigned>(fileSubtype));
        return std::string("Virtual Defice Identifier = ") + hex;
    }
    case kTypeStaticLibrary: return "Static-link Library";
    // A type without a case, such as 6, gives an empty text.
    default: return "";
    }
}

std::string TranslationText(uint16_t language, uint16_t codePage)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.4x%.4x", static_cast<unsigned>(language), static_cast<unsigned>(codePage));
    return text;
}

VersionFlags VersionFlagsOf(uint32_t fileFlags, uint32_t fileFlagsMask)
{
    // Bits outside the mask are ignored: flags 0x03 with mask 0x01 sets isDebug only, not
    // isPreRelease.
    const uint32_t valid = fileFlags & fileFlagsMask;
    VersionFlags flags;
    flags.isDebug = (valid & kDebug) != 0;
    flags.isPreRelease = (valid & kPreRelease) != 0;
    flags.isInfoInferred = (valid & kInfoInferred) != 0;
    flags.isPrivateBuild = (valid & kPrivateBuild) != 0;
    flags.isPatched = (valid & kPatched) != 0;
    flags.isSpecialBuild = (valid & kSpecialBuild) != 0;
    return flags;
}
