/*
 * Checks the texts made from a file's version data: the file type and subtype as words, the
 * translation pair as an eight-digit key, and six version flags filtered by a validity mask. Each
 * is a pure function of its numbers, so the tests run fixed tables and compare exact results.
 */
#include <gtest/gtest.h>

#include "inventory/VersionText.h"

namespace {

struct TypeCase {
    uint32_t type;
    uint32_t subtype;
    const char* text;
};

TEST(VersionText, EveryFileTypeText)
{
    // Types 1, 2 and 7 ignore the subtype. Types 3 and 4 name subtypes 0 to 10 and 0 to 3, and
    // give empty text beyond those. Type 5 prints the subtype as eight upper-case hex digits. Type
    // 6 and anything above 7 give empty text.
    const TypeCase cases[] = {
        {0, 0, "Unknown"},
        {0, 7, "Unknown"},
        {1, 0, "Application"},
        {1, 99, "Application"},
        {2, 0, "DLL"},
        {2, 3, "DLL"},
        {3, 0, "Unknown Driver"},
        {3, 1, "Printer Driver"},
        {3, 2, "Keyboard Driver"},
        {3, 3, "Language Driver"},
        {3, 4, "Display Driver"},
        {3, 5, "Mouse Driver"},
        {3, 6, "Network Driver"},
        {3, 7, "System Driver"},
        {3, 8, "InstallableDriver"},
        {3, 9, "Sound Driver"},
        {3, 10, "Communications Driver"},
        {3, 11, ""},
        {3, 12, ""},
        {3, 0xFFFFFFFF, ""},
        {4, 0, "Unknown Font"},
        {4, 1, "Raster Font"},
        {4, 2, "Vector Font"},
        {4, 3, "Truetype Font"},
        {4, 4, ""},
        {4, 100, ""},
        {5, 0x1A, "Virtual Defice Identifier = 0000001A"},
        {5, 0, "Virtual Defice Identifier = 00000000"},
        {5, 0xABCDEF12, "Virtual Defice Identifier = ABCDEF12"},
        {6, 0, ""},
        {6, 1, ""},
        {7, 0, "Static-link Library"},
        {7, 5, "Static-link Library"},
        {8, 0, ""},
        {0xFFFFFFFF, 1, ""},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(FileTypeText(c.type, c.subtype), c.text) << "type " << c.type << " subtype " << c.subtype;
}

TEST(VersionText, TranslationIsFourLowerCaseHexDigitsEach)
{
    // The language comes first, then the code page, each zero-padded to four lower-case hex
    // digits: 0x7 and 0xABCD give 0007abcd.
    EXPECT_EQ(TranslationText(0x0409, 0x04B0), "040904b0");
    EXPECT_EQ(TranslationText(0x0409, 0x04E4), "040904e4");
    EXPECT_EQ(TranslationText(0, 0), "00000000");
    EXPECT_EQ(TranslationText(0xFFFF, 0x1), "ffff0001");
    EXPECT_EQ(TranslationText(0x7, 0xABCD), "0007abcd");
}

TEST(VersionText, AFlagCountsOnlyWhenSetInBothFlagsAndMask)
{
    struct FlagCase {
        uint32_t flags;
        uint32_t mask;
        VersionFlags expected;
    };
    // Builds flags with only the field for one bit set: 0x01 debug, 0x02 pre-release, 0x04
    // patched, 0x08 private build, 0x10 info inferred, 0x20 special build.
    auto only = [](int bit) {
        VersionFlags f;
        f.isDebug = bit == 0x01;
        f.isPreRelease = bit == 0x02;
        f.isPatched = bit == 0x04;
        f.isPrivateBuild = bit == 0x08;
        f.isInfoInferred = bit == 0x10;
        f.isSpecialBuild = bit == 0x20;
        return f;
    };
    const FlagCase cases[] = {
        {0x01, 0x3F, only(0x01)},
        {0x02, 0x3F, only(0x02)},
        {0x04, 0x3F, only(0x04)},
        {0x08, 0x3F, only(0x08)},
        {0x10, 0x3F, only(0x10)},
        {0x20, 0x3F, only(0x20)},
        {0x3F, 0x00, VersionFlags{}}, // set, but the mask says none is valid
        {0x00, 0x3F, VersionFlags{}}, // valid, but none set
        {0x03, 0x3C, VersionFlags{}}, // debug and pre-release only in the flags
        {0x27, 0x24,
         [] {
             VersionFlags f;
             f.isPatched = true;
             f.isSpecialBuild = true;
             return f;
         }()},
        {0xFFFFFFC0, 0xFFFFFFFF, VersionFlags{}}, // bits beyond the six mean nothing here
    };
    // A flag is set only when its bit is in both flags and mask. For example, 0x27 & 0x24 is 0x24,
    // which leaves patched (0x04) and special build (0x20).
    for (const FlagCase& c : cases)
        EXPECT_EQ(VersionFlagsOf(c.flags, c.mask), c.expected) << std::hex << c.flags << " mask " << c.mask;
    const VersionFlags all = VersionFlagsOf(0x3F, 0x3F);
    EXPECT_TRUE(all.isDebug && all.isPreRelease && all.isInfoInferred && all.isPrivateBuild && all.isPatched &&
                all.isSpecialBuild);
}

} // namespace
