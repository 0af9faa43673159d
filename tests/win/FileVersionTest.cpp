// Both version readers against small programs of our own, each built with its
// own version resource (tests/support/versions), one without any.
#include <gtest/gtest.h>

#include "inventory/FileVersion.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

std::string program(const char* name) { return TestProgram(name); }

// The six flags appear in expectFlags' order. An empty brace list {} means all six are false.
struct Flags {
    bool debug, preRelease, infoInferred, privateBuild, patched, specialBuild;
};

void expectFlags(const TFileVersionInfo& info, Flags flags, const std::string& file)
{
    EXPECT_EQ(info.IsDebug, flags.debug) << file;
    EXPECT_EQ(info.IsPreRelease, flags.preRelease) << file;
    EXPECT_EQ(info.IsInfoInferred, flags.infoInferred) << file;
    EXPECT_EQ(info.IsPrivateBuild, flags.privateBuild) << file;
    EXPECT_EQ(info.IsPatched, flags.patched) << file;
    EXPECT_EQ(info.IsSpecialBuild, flags.specialBuild) << file;
}

// Here SpecialBuild comes before PrivateBuild, while fields() below puts PrivateBuild first. The
// expected vectors in the two groups of tests follow these orders.
std::vector<std::string> keyFields(const TFileVersionInfo& info)
{
    return {info.CompanyName,    info.FileDescription, info.FileVersion,      info.InternalName,
            info.LegalCopyright, info.LegalTrademarks, info.OriginalFileName, info.ProductName,
            info.ProductVersion, info.Comments,        info.SpecialBuild,     info.PrivateBuild};
}

std::vector<std::string> fields(const TEXEVersionData& data)
{
    return {data.CompanyName,    data.FileDescription, data.FileVersion,      data.InternalName,
            data.LegalCopyright, data.LegalTrademarks, data.OriginalFileName, data.ProductName,
            data.ProductVersion, data.Comments,        data.PrivateBuild,     data.SpecialBuild};
}

// The ANSI program's strings all come back, and the type name is present and within 80 characters.
// Its fixed part has the debug, patched and special-build flags set.
TEST(FileVersionInfo, FixedTableFieldsTypeAndFlags)
{
    TFileVersionInfo info;
    const std::string file = program("wininfo_ver_ansi.exe");
    ReadFileVersionInfo(file, info);
    // A key present but empty (Comments) reads as empty.
    EXPECT_EQ(keyFields(info),
              (std::vector<std::string>{"Lumora Test Works", "Versioned test program", "1.2.3.4", "ansi-internal",
                                        "(c) Lumora Test Works", "Lumora TM", "ansi.exe", "WinInfo Test Suite",
                                        "5.6.7.8", "", "special-ansi", "private-ansi"}));
    EXPECT_FALSE(info.TypeName.empty());
    EXPECT_LE(info.TypeName.size(), 80u);
    EXPECT_EQ(info.FileType, "Application");
    expectFlags(info, {true, false, false, false, true, true}, file);
}

TEST(FileVersionInfo, OtherTablesFlagsOnlyInTheMaskAndDriverTypes)
{
    struct Case {
        const char* file;
        const char* companyName;
        const char* fileDescription;
        const char* fileType;
        Flags flags;
    };
    // Each case checks strings, file type and flags. Note the mask-only program: it sets debug and
    // pre-release, but the flags mask does not mark them valid, so both read false while patched
    // stays true.
    const Case cases[] = {
        // Strings only under 040904B0: nothing from the fixed table, the fixed part still read.
        {"wininfo_ver_unicode.exe", "", "", "DLL", {false, true, true, true, false, false}},
        // Debug and pre-release set but not valid by the mask.
        {"wininfo_ver_maskonly.exe", "Mask Only", "", "Static-link Library", {false, false, false, false, true, false}},
        {"wininfo_ver_driver.drv", "", "Test sound driver", "Sound Driver", {}},
        {"wininfo_ver_none.exe", "", "", "", {}},
    };
    for (const Case& c : cases) {
        TFileVersionInfo info;
        ReadFileVersionInfo(program(c.file), info);
        EXPECT_EQ(info.CompanyName, c.companyName) << c.file;
        EXPECT_EQ(info.FileDescription, c.fileDescription) << c.file;
        EXPECT_EQ(info.FileType, c.fileType) << c.file;
        EXPECT_FALSE(info.TypeName.empty()) << c.file;
        expectFlags(info, c.flags, c.file);
    }
    // A second read shows that no string field at all is filled from the 040904B0-only program.
    TFileVersionInfo unicode;
    ReadFileVersionInfo(program("wininfo_ver_unicode.exe"), unicode);
    for (const std::string& field : keyFields(unicode)) EXPECT_EQ(field, "");
}

TEST(FileVersionInfo, ResourcesLargerThanTheFirstBufferAreReadWhole)
{
    TFileVersionInfo info;
    ReadFileVersionInfo(program("wininfo_ver_large.exe"), info);
    EXPECT_EQ(info.CompanyName, "Large Resource Company");
    EXPECT_EQ(info.SpecialBuild, "after the filler");
    EXPECT_EQ(info.FileType, "Application");
    TEXEVersionData data;
    ReadEXEVersionData(program("wininfo_ver_large.exe"), data);
    EXPECT_EQ(data.CompanyName, "Large Resource Company");
    EXPECT_EQ(data.SpecialBuild, "after the filler");
    DWORD ignored = 0;
    // 3 * 16 * 1024 = 49152 bytes. This check confirms the test program really is large enough for
    // the test to mean anything.
    EXPECT_GT(GetFileVersionInfoSizeA(program("wininfo_ver_large.exe").c_str(), &ignored), 3u * 16 * 1024)
        << "the resource must exceed the readers' first buffer";
}

TEST(FileVersionInfo, AMissingFileResetsEverything)
{
    TFileVersionInfo info;
    // The first read fills the record, so the second read must clear values left over from it.
    ReadFileVersionInfo(program("wininfo_ver_ansi.exe"), info);
    ASSERT_EQ(info.CompanyName, "Lumora Test Works");
    ReadFileVersionInfo(program("no-such-program.exe"), info);
    EXPECT_EQ(info.TypeName, "");
    EXPECT_EQ(info.FileType, "");
    for (const std::string& field : keyFields(info)) EXPECT_EQ(field, "");
    expectFlags(info, {}, "missing");
    // An empty path resets the record as well.
    ReadFileVersionInfo("", info);
    EXPECT_EQ(info.TypeName, "");
}

TEST(FileVersionInfo, TypeNameNeverExceedsEightyCharacters)
{
    // A registered type whose name is far longer than the reader keeps. (Wine's
    // shell names such files after their class instead; Windows's gives at most
    // 79 characters of the name.)
    const std::string longName = "A WinInfo test type whose name runs on well beyond eighty characters, and then "
                                 "goes on for a good while longer than that.";
    const std::string classes = "HKEY_LOCAL_MACHINE\\Software\\Classes\\";
    // Both keys are scoped to the test, so the made-up type is registered only while it runs.
    const ScopedRegKey extension("HKLM\\Software\\Classes\\.wininfolongtype");
    const ScopedRegKey type("HKLM\\Software\\Classes\\WinInfoTest.LongType");
    // Registers the extension and its type name as .reg text, with the long name written as a
    // quoted string.
    RegImport("[" + classes + ".wininfolongtype]\r\n@=\"WinInfoTest.LongType\"\r\n[" + classes +
              "WinInfoTest.LongType]\r\n@=" + RegString(longName) + "\r\n");
    TempFolder folder("typename");
    const std::string file = folder / "program.wininfolongtype";
    // The copy takes the new extension, so only the registered type changes and not the version
    // resource.
    ASSERT_TRUE(CopyFileA(program("wininfo_ver_ansi.exe").c_str(), file.c_str(), FALSE));
    TFileVersionInfo info;
    ReadFileVersionInfo(file, info);
    EXPECT_FALSE(info.TypeName.empty());
    EXPECT_LE(info.TypeName.size(), 80u) << info.TypeName;
    EXPECT_EQ(info.CompanyName, "Lumora Test Works") << "the resource is read whatever the file's type";
    EXPECT_EQ(info.FileType, "Application");
}

TEST(EXEVersionData, FieldsFromTheFirstTranslation)
{
    TEXEVersionData ansi;
    ReadEXEVersionData(program("wininfo_ver_ansi.exe"), ansi);
    EXPECT_EQ(fields(ansi),
              (std::vector<std::string>{"Lumora Test Works", "Versioned test program", "1.2.3.4", "ansi-internal",
                                        "(c) Lumora Test Works", "Lumora TM", "ansi.exe", "WinInfo Test Suite",
                                        "5.6.7.8", "", "private-ansi", "special-ansi"}));

    // 040904b0 comes first; what only the second table has leaves the caller's text alone.
    TEXEVersionData unicode;
    // Prefilled fields reveal whether the reader writes a field the first translation lacks or
    // leaves it alone.
    unicode.LegalTrademarks = "kept";
    unicode.PrivateBuild = "kept too";
    ReadEXEVersionData(program("wininfo_ver_unicode.exe"), unicode);
    EXPECT_EQ(fields(unicode),
              (std::vector<std::string>{"Unicode Table Company", "Unicode table program", "2.0.0.1", "unicode-internal",
                                        "(c) Unicode", "kept", "unicode.exe", "Unicode Product", "2.0",
                                        "first translation", "kept too", ""}));
}

TEST(EXEVersionData, NoResourceOrNoFileLeavesTheRecordUntouched)
{
    // Covers a program with no resource, a missing file and an empty path. In every case both
    // preset fields keep "before" and all others stay empty.
    for (const std::string& file : {program("wininfo_ver_none.exe"), program("no-such-program.exe"), std::string()}) {
        TEXEVersionData data;
        data.CompanyName = "before";
        data.SpecialBuild = "before";
        ReadEXEVersionData(file, data);
        EXPECT_EQ(fields(data), (std::vector<std::string>{"before", "", "", "", "", "", "", "", "", "", "", "before"}))
            << file;
    }
}

TEST(FileTypeText, FromTheFixedPart)
{
    VS_FIXEDFILEINFO fixed{};
    fixed.dwFileType = VFT_VXD;
    fixed.dwFileSubtype = 0x1A;
    // For VFT_VXD the subtype is shown as eight hex digits.
    EXPECT_EQ(FileTypeText(fixed), "Virtual Defice Identifier = 0000001A");
    fixed.dwFileType = VFT_DRV;
    fixed.dwFileSubtype = 11;
    // A driver subtype that is not known gives an empty text.
    EXPECT_EQ(FileTypeText(fixed), "");
    fixed.dwFileSubtype = VFT2_DRV_COMM;
    EXPECT_EQ(FileTypeText(fixed), "Communications Driver");
}

} // namespace
