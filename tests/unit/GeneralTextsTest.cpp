// The General page's row texts, the WMI conversion rules and the adapter
// address choice, without the system.
#include <gtest/gtest.h>

#include <map>

#include "sysinfo/GeneralTexts.h"
#include "sysinfo/NetTexts.h"
#include "sysinfo/WmiTexts.h"

namespace {

TEST(GeneralRowTexts, FixedTextsStayWhenProbesGiveNothing)
{
    // Bytes per megabyte.
    const double MiB = 1024.0 * 1024;
    EXPECT_EQ(CpuRowText("Intel(R) Core(TM) i7", 8), "Intel(R) Core(TM) i7 [8 CORE]");
    EXPECT_EQ(CpuRowText("", 0), " [0 CORE]");
    // Only the board name is trimmed; the BIOS text keeps its leading space.
    EXPECT_EQ(MotherBoardRowText("  Wine Board\t", " 1.0 v2.7"), "Wine Board (BIOS  1.0 v2.7)");
    EXPECT_EQ(MotherBoardRowText("", ""), " (BIOS )");
    // A free size that rounds to 0 MB shows as nothing at all, and so does a zero total in the
    // third check.
    EXPECT_EQ(MemoryRowText(8192 * MiB, 0.4 * MiB), "8,192 MB  (Free:  MB)");
    // 17095983104 bytes is exactly 16,304 MiB, and 1.5 MiB free rounds up to 2.
    EXPECT_EQ(MemoryRowText(17095983104.0, 1.5 * MiB), "16,304 MB  (Free: 2 MB)");
    EXPECT_EQ(MemoryRowText(0, 0), " MB  (Free:  MB)");
    EXPECT_EQ(DiskRowText(" WINEHDISK ", " 0001 "), "WINEHDISK / 0001");
    EXPECT_EQ(DiskRowText("", ""), " / ");
    // The build text is not trimmed, so its trailing space stays inside the brackets.
    EXPECT_EQ(OsRowText("Windows 10 Pro", true, "6.3", "19045 "), "Windows 10 Pro (64bit) / Version 6.3 (19045 )");
    EXPECT_EQ(OsRowText("", false, "", ""), " (32bit) / Version  ()");
    EXPECT_EQ(UserRowText("root", true), "root (Administrator Rights)");
    EXPECT_EQ(UserRowText("", false), " (Limited Rights)");
    EXPECT_EQ(IpRowText("10.0.0.2", "10.0.0.1, 10.0.0.2"), "[Local] 10.0.0.2 [Full] 10.0.0.1, 10.0.0.2");
    EXPECT_EQ(IpRowText("", ""), "[Local]  [Full] ");
    EXPECT_EQ(OfficeText("C:\\Office16\\WINWORD.EXE", "Microsoft Office 2016", "16.0.4266.1001"),
              "C:\\Office16\\WINWORD.EXE [Microsoft Office 2016 Ver 16.0.4266.1001]");
}

// Only the policy text "1" denies; "01", "2" and empty text all count as allowed.
TEST(GeneralRowTexts, RemoteDesktopDeniedOnlyForExactlyOne)
{
    const struct {
        const char* port;
        const char* policy;
        const char* expected;
    } cases[] = {
        {"3389", "1", "3389 [RDP Denied]"}, {"3389", "0", "3389 [RDP Allowed]"},  {"3389", "", "3389 [RDP Allowed]"},
        {"", "", " [RDP Allowed]"},         {"3389", "01", "3389 [RDP Allowed]"}, {"3390", "2", "3390 [RDP Allowed]"},
    };
    for (const auto& c : cases) EXPECT_EQ(RdpRowText(c.port, c.policy), c.expected) << c.policy;
}

// A backslash is added only when the folder lacks one, and an empty folder still gets one.
TEST(GeneralRowTexts, WordPathGetsOneBackslash)
{
    EXPECT_EQ(WordPathIn("C:\\Office16"), "C:\\Office16\\WINWORD.EXE");
    EXPECT_EQ(WordPathIn("C:\\Office16\\"), "C:\\Office16\\WINWORD.EXE");
    EXPECT_EQ(WordPathIn(""), "\\WINWORD.EXE");
}

// Real, boolean, datetime and reference values convert singly, but their arrays fail. Uint64 goes
// to text, not to an integer. The codes 0, 1, 104 and -1 are unknown types and map to Empty.
TEST(WmiConversionRules, EveryCimTypeSingleAndArray)
{
    using C = CimConversion;
    const struct {
        int type;
        C single;
        C array;
    } cases[] = {
        {kCimSint16, C::Integer, C::Integer},
        {kCimSint32, C::Integer, C::Integer},
        {kCimSint8, C::Integer, C::Integer},
        {kCimUint8, C::Integer, C::Integer},
        {kCimUint16, C::Integer, C::Integer},
        {kCimUint32, C::Integer, C::Integer},
        {kCimSint64, C::Integer, C::Integer},
        {kCimReal32, C::Real, C::Fails},
        {kCimReal64, C::Real, C::Fails},
        {kCimString, C::Text, C::Text},
        {kCimUint64, C::Text, C::Text},
        {kCimBoolean, C::Boolean, C::Fails},
        {kCimObject, C::Object, C::Object},
        {kCimDatetime, C::Text, C::Fails},
        {kCimReference, C::Text, C::Fails},
        {kCimChar16, C::Char16, C::Char16},
        {0, C::Empty, C::Empty},
        {1, C::Empty, C::Empty},
        {104, C::Empty, C::Empty},
        {-1, C::Empty, C::Empty},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CimConversionOf(c.type, false), c.single) << c.type;
        EXPECT_EQ(CimConversionOf(c.type, true), c.array) << c.type;
    }
}

// The bar goes only between elements: one element gives no bar, none gives empty text, and two
// empty elements give a lone bar.
TEST(WmiConversionRules, ArraysJoinWithABarBetweenElements)
{
    EXPECT_EQ(JoinWmiArray({"4", "7", "9"}), "4|7|9");
    EXPECT_EQ(JoinWmiArray({"a"}), "a");
    EXPECT_EQ(JoinWmiArray({}), "");
    EXPECT_EQ(JoinWmiArray({"", ""}), "|");
    // Reals are written without trailing zeros, so 100 gives "100".
    EXPECT_EQ(WmiRealText(2.5), "2.5");
    EXPECT_EQ(WmiRealText(-0.125), "-0.125");
    EXPECT_EQ(WmiRealText(100), "100");
}

TEST(WmiConversionRules, DiskQueriesNameTheDevicePathWithDoubledBackslashes)
{
    // Every backslash of the device path is doubled inside the query's string, and the drive
    // number is appended in decimal, as 12 shows.
    EXPECT_EQ(DiskModelQuery(0), R"(SELECT Model FROM Win32_DiskDrive WHERE Name = "\\\\.\\PHYSICALDRIVE0")");
    EXPECT_EQ(DiskSerialQuery(12),
              R"(SELECT SerialNumber FROM Win32_PhysicalMedia WHERE Tag = "\\\\.\\PHYSICALDRIVE12")");
}

// UUIDs are trimmed and upper-cased; the placeholder forms in these cases, and blank text, give
// empty text.
TEST(WmiConversionRules, SystemUuidsInUpperCaseAndPlaceholdersAsNothing)
{
    const struct {
        const char* given;
        const char* text;
    } cases[] = {
        {"4c4c4544-0042-3510-8052-b4c04f4b4e31", "4C4C4544-0042-3510-8052-B4C04F4B4E31"},
        {" 03000200-0400-0500-0006-000700080009 ", "03000200-0400-0500-0006-000700080009"},
        {"00000000-0000-0000-0000-000000000000", ""},
        {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", ""},
        {"ffffffff-ffff-ffff-ffff-ffffffffffff", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemUuidText(c.given), c.text) << c.given;
}

// Builds an address that shares its first five bytes with the others and differs only in the last.
AdapterAddress address(uint8_t last) { return {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last}; }

TEST(AdapterAddress, FirstRealAddressOfTheListedAdapters)
{
    using Answers = std::map<uint8_t, std::optional<AdapterAddress>>;
    // An answer of all zeros is skipped while a later adapter might give a real address.
    const AdapterAddress zeros{};
    const struct {
        std::vector<uint8_t> lanas;
        Answers answers; // a missing lana's query fails
        const char* expected;
        // The LANAs the query was called for, in order; asking stops at the first real address.
        std::vector<uint8_t> asked;
    } cases[] = {
        {{3}, {{3, address(0x5E)}}, "00-1A-2B-3C-4D-5E", {3}},
        {{0, 1}, {{0, zeros}, {1, address(0x0A)}}, "00-1A-2B-3C-4D-0A", {0, 1}},
        // A failed query on the first adapter does not hide the second.
        {{0, 1}, {{1, address(0xFF)}}, "00-1A-2B-3C-4D-FF", {0, 1}},
        {{0, 1, 2}, {{0, address(0x01)}, {1, address(0x02)}}, "00-1A-2B-3C-4D-01", {0}},
        {{0, 1}, {{0, zeros}, {1, zeros}}, "00-00-00-00-00-00", {0, 1}},
        {{0, 1}, {}, "", {0, 1}},
        // Nothing listed: LANA 0 is still asked once.
        {{}, {{0, address(0x10)}}, "00-1A-2B-3C-4D-10", {0}},
        {{}, {}, "", {0}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> asked;
        // The query callback records each LANA it is asked for, so the test checks both the order
        // and where asking stops.
        const std::string text = FirstAdapterAddressText(c.lanas, [&](uint8_t lana) {
            asked.push_back(lana);
            const auto found = c.answers.find(lana);
            // A LANA missing from the map answers std::nullopt, standing for a failed query.
            return found == c.answers.end() ? std::nullopt : found->second;
        });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(asked, c.asked) << c.expected;
    }
}

TEST(AdapterAddress, TextAndAddressList)
{
    // Each byte is written as two upper-case hex digits, separated by dashes.
    EXPECT_EQ(MacAddressText({0x0A, 0xB0, 0x00, 0xFF, 0x10, 0x01}), "0A-B0-00-FF-10-01");
    // Addresses join with a comma and a space, with nothing after the last one.
    EXPECT_EQ(JoinAddressList({"10.0.0.1", "10.0.0.2", "10.0.0.3"}), "10.0.0.1, 10.0.0.2, 10.0.0.3");
    EXPECT_EQ(JoinAddressList({"127.0.0.1"}), "127.0.0.1");
    EXPECT_EQ(JoinAddressList({}), "");
}

} // namespace
