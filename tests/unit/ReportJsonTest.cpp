#include <gtest/gtest.h>

#include <string>

#include "app/model/ReportJson.h"

namespace {

using namespace std::string_literals;

std::string jsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

TEST(ReportJson, StringsAreEscapedAndAlwaysValidUtf8)
{
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"", "\"\""},
        {"C:\\Program Files\\a.exe /x, /y", "\"C:\\\\Program Files\\\\a.exe /x, /y\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\r\nb\tc\bd\fe", "\"a\\r\\nb\\tc\\bd\\fe\""},
        {"\x01\x1f\x7f/", "\"\\u0001\\u001f\x7f/\""},
        {"nul\0end"s, "\"nul\\u0000end\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Bytes that are not well-formed UTF-8 become U+FFFD one by one.
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"caf\xE9", "\"caf\xEF\xBF\xBD\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                 // overlong "/"
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                 // a surrogate
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // past U+10FFFF
        {"\xFF\"", "\"\xEF\xBF\xBD\\\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << testing::PrintToString(c.text);
        EXPECT_TRUE(IsWellFormedUtf8(jsonString(c.text))) << testing::PrintToString(c.text);
    }
}

// Part of Windows-1252: the euro sign, Y with diaeresis and the Latin-1 letters.
CodePageTable latinTable()
{
    CodePageTable table{};
    for (char32_t i = 0; i < 128; ++i) table[i] = 0x80 + i;
    table[0x80 - 0x80] = 0x20AC;
    table[0x9F - 0x80] = 0x0178;
    return table;
}

TEST(ReportJson, SingleByteTextsBecomeUtf8ThroughTheTable)
{
    const CodePageTable table = latinTable();
    EXPECT_EQ(SingleByteToUtf8("plain ASCII, \x7f", table), "plain ASCII, \x7f");
    EXPECT_EQ(SingleByteToUtf8("caf\xE9 \x80 \x9F", table), "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
    CodePageTable wide{};
    wide[0] = 0x1F600;
    EXPECT_EQ(SingleByteToUtf8("\x80", wide), "\xF0\x9F\x98\x80");
    EXPECT_EQ(SingleByteToUtf8("", table), "");
}

TEST(ReportJson, TimesAreIso8601InUtc)
{
    EXPECT_EQ(Iso8601Utc(CivilDateTime{{2026, 12, 12}, 22, 58, 1}), "2026-12-12T22:58:01Z");
    EXPECT_EQ(Iso8601Utc(CivilDateTime{{987, 1, 2}, 3, 4, 5}), "0987-01-02T03:04:05Z");
}

TEST(ReportJson, RowsAreKeyedByTheirListsColumnsInReportOrder)
{
    const std::vector<ReportSection> sections = {
        // A General row holds three sub-items; its list shows the first only.
        {"General",
         {"Description", "Information"},
         {ListRow{"Computer Name", "CAF\xC9", "hidden", "hidden"}, ListRow{"Memory", "1,024 MB", "", ""}}},
        {"StartUp", {"Program", "Target", "Arguments", "Description"}, {}},
        {"AutoRun",
         {"Program Title", "Command", "Key Location"},
         {ListRow{"Up \"date\"", "C:\\up.exe /x, /y", "Software\\Run", "2"}}},
    };
    const CodePageTable table = latinTable();
    const std::string json =
        BuildReportJson({"Windows INFO @ Lumora", "03/07/2023", "CAF\xC9", CivilDateTime{{2026, 12, 12}, 22, 58, 1}},
                        sections, [&table](std::string_view text) { return SingleByteToUtf8(text, table); });
    EXPECT_EQ(json, R"({
  "program": "Windows INFO @ Lumora",
  "release": "03/07/2023",
  "computer": "CAF)"
                    "\xC3\x89"
                    R"(",
  "written": "2026-12-12T22:58:01Z",
  "pages": [
    {"caption": "General", "columns": ["Description", "Information"], "rows": [
      {"Description": "Computer Name", "Information": "CAF)"
                    "\xC3\x89"
                    R"("},
      {"Description": "Memory", "Information": "1,024 MB"}
    ]},
    {"caption": "StartUp", "columns": ["Program", "Target", "Arguments", "Description"], "rows": []},
    {"caption": "AutoRun", "columns": ["Program Title", "Command", "Key Location"], "rows": [
      {"Program Title": "Up \"date\"", "Command": "C:\\up.exe /x, /y", "Key Location": "Software\\Run"}
    ]}
  ]
}
)");
    EXPECT_TRUE(IsWellFormedUtf8(json));
}

TEST(ReportJson, TypedValuesFollowTheColumnKeys)
{
    const auto same = [](std::string_view text) { return std::string(text); };
    const ReportJsonHead head{"t", "r", "", CivilDateTime{{2026, 1, 1}, 0, 0, 0}};
    const std::vector<ReportSection> sections = {
        {"Installed Programs",
         {"Program", "Version"},
         {InventoryRow(ListRow{"Tool", "Acme 1.0", "u.exe", "K"}, {{"Publisher", "Acme"}, {"DisplayVersion", "1.0"}},
                       {})}},
        {"Drives",
         {"Drive"},
         {InventoryRow(ListRow{"C", "", "", ""}, {{"TotalBytes", int64_t{10737418240}}, {"FreeBytes", {}}}, {})}},
        // No columns at all: the typed values still stand apart.
        {"Bare", {}, {InventoryRow(ListRow{"x", "", "", ""}, {{"A", int64_t{-1}}, {"B", "b"}}, {})}},
    };
    const std::string json = BuildReportJson(head, sections, same);
    EXPECT_NE(json.find(R"({"Program": "Tool", "Version": "Acme 1.0", "Publisher": "Acme", "DisplayVersion": "1.0"})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"Drive": "C", "TotalBytes": 10737418240, "FreeBytes": null})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"A": -1, "B": "b"})"), std::string::npos) << json;
}

TEST(ReportJson, AnEmptyReport)
{
    const ReportJsonHead head{"t", "r", "", CivilDateTime{{2026, 1, 1}, 0, 0, 0}};
    const auto same = [](std::string_view text) { return std::string(text); };
    EXPECT_EQ(BuildReportJson(head, {}, same),
              "{\n  \"program\": \"t\",\n  \"release\": \"r\",\n  \"computer\": \"\",\n"
              "  \"written\": \"2026-01-01T00:00:00Z\",\n  \"pages\": []\n}\n");
}

} // namespace
