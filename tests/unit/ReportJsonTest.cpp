/*
 * Tests the report's JSON writer: the string escaper, the single-byte to UTF-8 conversion, the UTC
 * time text and BuildReportJson. BuildReportJson writes a fixed head and then one page per
 * section. The strict reader from StrictJson.h reads the output back. The tests check both the
 * exact bytes written and that a conforming reader gets the original text back, or its replacement
 * for malformed input. Exhaustive loops over every ASCII byte, quote and backslash arrangements
 * and every byte pair cover what the listed cases miss.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/model/ReportJson.h"
#include "tests/unit/StrictJson.h"

namespace {

using namespace std::string_literals;

// Escapes Text into a fresh string, surrounding quotes included, so each case compares the full
// output.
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
        // Whatever the input, the escaped output must itself be well-formed UTF-8.
        EXPECT_TRUE(IsWellFormedUtf8(jsonString(c.text))) << testing::PrintToString(c.text);
    }
}

// The string a strict reader takes back from the escaper's output; nothing when it refuses it.
std::optional<std::string> roundTrip(std::string_view text)
{
    // A parse failure or a non-string value both count as refused, so callers can compare against
    // the expected text directly.
    const std::optional<JsonValue> value = StrictJsonReader::parse(jsonString(text));
    if (!value || value->kind != JsonValue::Kind::String) return std::nullopt;
    return value->text;
}

// Only the bytes below 0x80, in order: what no replacement may swallow.
std::string asciiOf(std::string_view text)
{
    std::string ascii;
    // The cast to unsigned matters because char may be signed, and bytes from 0x80 up would then
    // test as negative and be kept.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    return ascii;
}

TEST(ReportJson, EveryAsciiByteReadsBackAsItself)
{
    // Each of the 128 ASCII bytes alone, between two letters, and doubled around an escaped quote:
    // 384 texts in all.
    for (int byte = 0; byte < 0x80; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        for (const std::string& text : {one, "a" + one + "z", one + one + "\\\"" + one}) {
            const std::string json = jsonString(text);
            // No byte below 0x20 may appear raw anywhere in the output.
            for (size_t i = 0; i < json.size(); ++i)
                EXPECT_GE(static_cast<unsigned char>(json[i]), 0x20)
                    << "raw control byte in " << testing::PrintToString(json);
            EXPECT_EQ(roundTrip(text), text) << "byte " << byte << ": " << testing::PrintToString(json);
        }
    }
}

TEST(ReportJson, QuotesAndBackslashesInEveryArrangementReadBack)
{
    // Eight pieces taken three at a time with an x between them: 512 texts. Some already look like
    // escapes and must still come back as plain text.
    const std::string pieces[] = {"\"", "\\", "\\\"", "\"\\", "\\\\", "\\u0041", "/", "\\n"};
    for (const std::string& a : pieces)
        for (const std::string& b : pieces)
            for (const std::string& c : pieces) {
                const std::string text = a + b + "x" + c;
                EXPECT_EQ(roundTrip(text), text) << testing::PrintToString(jsonString(text));
            }
}

// Every pair of bytes, with text around it: the output always reads back as
// well-formed UTF-8; well-formed input unchanged; otherwise every ASCII byte kept in order.
TEST(ReportJson, EveryPairOfBytesReadsBack)
{
    // All 65,536 two-byte texts, framed by < and > so a broken sequence at either edge shows.
    // ASSERT stops at the first failure rather than flooding the log.
    for (int first = 0; first < 0x100; ++first)
        for (int second = 0; second < 0x100; ++second) {
            const std::string text = std::string("<") + static_cast<char>(first) + static_cast<char>(second) + ">";
            const std::optional<std::string> back = roundTrip(text);
            ASSERT_TRUE(back) << first << " " << second << ": " << testing::PrintToString(jsonString(text));
            ASSERT_TRUE(IsWellFormedUtf8(*back));
            // Malformed input may gain replacements, but its ASCII bytes, the frame included, must
            // come back unchanged and in order.
            if (IsWellFormedUtf8(text))
                ASSERT_EQ(*back, text) << first << " " << second;
            else
                ASSERT_EQ(asciiOf(*back), asciiOf(text)) << first << " " << second;
        }
}

TEST(ReportJson, TheStrictReaderRefusesWhatALenientOneLetsThrough)
{
    // Each invalid case breaks one rule a lenient reader might let through. The escaped surrogate
    // pair is the one valid string here beyond plain text.
    const struct {
        std::string json;
        bool valid;
    } cases[] = {
        {R"({"a": [1, -2.5e3, true, false, null, "x"]})", true},
        {"\"\\ud83d\\ude00\"", true},
        {std::string("\"a\x0b\""), false}, // a raw control character
        {std::string("\"a\x1b\""), false},
        {"\"a\\\"", false},     // the closing quote escaped
        {"\"\\x41\"", false},   // no such escape
        {"\"\\u12\"", false},   // a short one
        {"\"\\ud83d\"", false}, // a lone surrogate
        {"\"\\ude00\\ud83d\"", false},
        {"\"\xC3\"", false}, // malformed UTF-8
        {"\"\xED\xA0\x80\"", false},
        {"[1, 2,]", false},
        {"{\"a\": 1,}", false},
        {"01", false},
        {"\"a\" \"b\"", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrictJsonReader::parse(c.json).has_value(), c.valid) << testing::PrintToString(c.json);
}

// Part of Windows-1252: the euro sign, Y with diaeresis and the Latin-1 letters.
CodePageTable latinTable()
{
    // Byte b maps through index b - 0x80 to code point b, the identity for Latin-1, apart from the
    // two entries overridden below.
    CodePageTable table{};
    for (char32_t i = 0; i < 128; ++i) table[i] = 0x80 + i;
    table[0x80 - 0x80] = 0x20AC;
    table[0x9F - 0x80] = 0x0178;
    return table;
}

TEST(ReportJson, SingleByteTextsBecomeUtf8ThroughTheTable)
{
    const CodePageTable table = latinTable();
    // Bytes below 0x80 bypass the table and are copied as they are.
    EXPECT_EQ(SingleByteToUtf8("plain ASCII, \x7f", table), "plain ASCII, \x7f");
    EXPECT_EQ(SingleByteToUtf8("caf\xE9 \x80 \x9F", table), "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
    CodePageTable wide{};
    // A table entry above U+FFFF must come out as a four-byte sequence.
    wide[0] = 0x1F600;
    EXPECT_EQ(SingleByteToUtf8("\x80", wide), "\xF0\x9F\x98\x80");
    EXPECT_EQ(SingleByteToUtf8("", table), "");
}

TEST(ReportJson, TimesAreIso8601InUtc)
{
    EXPECT_EQ(Iso8601Utc(CivilDateTime{{2026, 12, 12}, 22, 58, 1}), "2026-12-12T22:58:01Z");
    // The year is padded to four digits, and the time always ends with Z.
    EXPECT_EQ(Iso8601Utc(CivilDateTime{{987, 1, 2}, 3, 4, 5}), "0987-01-02T03:04:05Z");
}

TEST(ReportJson, RowsAreKeyedByTheirListsColumnsInReportOrder)
{
    // General's row has four texts but only two columns, and AutoRun's row has four texts for
    // three columns. In the expected output, only the texts that have a column become keys.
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
    // The computer name and the second error hold bytes 0xC9 and 0xE9. These must reach the output
    // through the converter as two-byte UTF-8.
    const ReportJsonHead head{
        .program = "Windows INFO @ Lumora",
        .release = "03/07/2023",
        .computer = "CAF\xC9",
        .domain = "WORKGROUP",
        .uuid = "4C4C4544-0042-3510-8052-B4C04F4B4E31",
        .machineGuid = "6f1e3c2a-8d7b-4e55-9a0c-2b1d4f6e8a90",
        .written = CivilDateTime{{2026, 12, 12}, 22, 58, 1},
        .errors = {"ERROR I_GetWinSerial() !", "Fichier \xE9"},
    };
    const std::string json =
        BuildReportJson(head, sections, [&table](std::string_view text) { return SingleByteToUtf8(text, table); });
    // The exact layout: the head with the fixed format number 2, then each page with its caption
    // and columns, one row per line, and an empty row list written as [].
    EXPECT_EQ(json, R"({
  "program": "Windows INFO @ Lumora",
  "format": 2,
  "release": "03/07/2023",
  "computer": "CAF)"
                    "\xC3\x89"
                    R"(",
  "domain": "WORKGROUP",
  "uuid": "4C4C4544-0042-3510-8052-B4C04F4B4E31",
  "machine_guid": "6f1e3c2a-8d7b-4e55-9a0c-2b1d4f6e8a90",
  "written": "2026-12-12T22:58:01Z",
  "errors": ["ERROR I_GetWinSerial() !", "Fichier )"
                    "\xC3\xA9"
                    R"("],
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
    const ReportJsonHead head{.program = "t", .release = "r", .written = CivilDateTime{{2026, 1, 1}, 0, 0, 0}};
    // Typed values come after the column-keyed texts, in their given order. Integers are written
    // bare and an empty value as null.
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
    const ReportJsonHead head{.program = "t", .release = "r", .written = CivilDateTime{{2026, 1, 1}, 0, 0, 0}};
    const auto same = [](std::string_view text) { return std::string(text); };
    // Unset head fields are written as empty strings, and the empty errors and pages as []. Each
    // member line is indented by two spaces, and the document ends in a newline.
    EXPECT_EQ(BuildReportJson(head, {}, same),
              "{\n  \"program\": \"t\",\n  \"format\": 2,\n  \"release\": \"r\",\n  \"computer\": \"\",\n"
              "  \"domain\": \"\",\n  \"uuid\": \"\",\n  \"machine_guid\": \"\",\n"
              "  \"written\": \"2026-01-01T00:00:00Z\",\n  \"errors\": [],\n  \"pages\": []\n}\n");
}

// Hostile bytes in every place the report puts a text: the whole document reads
// back, its head in the order readers expect, each text as the escaper gave it.
TEST(ReportJson, AWholeReportOfHostileTextsReadsBack)
{
    // The hostile text holds a quote, a backslash, a slash, every control byte, DEL, well-formed
    // two-byte sequences and invalid bytes. Plain text at the end shows that nothing after them is
    // lost.
    std::string hostile = "q\"b\\s/";
    for (int byte = 0; byte < 0x20; ++byte) hostile += static_cast<char>(byte);
    hostile += "\x7f\xC3\xA9\xC3\x80\xFF\xED\xA0\x80"
               "end";
    const auto same = [](std::string_view text) { return std::string(text); };
    const ReportJsonHead head{
        .program = hostile,
        .release = hostile,
        .computer = hostile,
        .domain = hostile,
        .uuid = hostile,
        .machineGuid = hostile,
        .written = CivilDateTime{{2026, 1, 1}, 0, 0, 0},
        .errors = {hostile, ""},
    };
    const std::vector<ReportSection> sections = {
        {hostile, {hostile, "b"}, {InventoryRow(ListRow{hostile, hostile, "", ""}, {{hostile, hostile}}, {})}},
    };
    const std::optional<JsonValue> report = StrictJsonReader::parse(BuildReportJson(head, sections, same));
    ASSERT_TRUE(report);
    // The head members must appear in exactly this order, which the reader's keys list preserves.
    EXPECT_EQ(report->keys, (std::vector<std::string>{"program", "format", "release", "computer", "domain", "uuid",
                                                      "machine_guid", "written", "errors", "pages"}));
    // The expected text is what the escaper yields for hostile, with its invalid bytes already
    // replaced, not hostile itself.
    const std::string expected = *roundTrip(hostile);
    for (const char* key : {"program", "release", "computer", "domain", "uuid", "machine_guid"})
        EXPECT_EQ(report->member(key)->text, expected) << key;
    EXPECT_EQ(report->member("format")->text, "2");
    ASSERT_EQ(report->member("errors")->elements.size(), 2u);
    EXPECT_EQ(report->member("errors")->elements[0].text, expected);
    const JsonValue& page = report->member("pages")->elements.at(0);
    EXPECT_EQ(page.member("caption")->text, expected);
    EXPECT_EQ(page.member("columns")->elements.at(0).text, expected);
    const JsonValue& row = page.member("rows")->elements.at(0);
    // The row holds the first column's key, the second column's key and the typed key, so the same
    // name appears twice. The strict reader keeps duplicates, so each value is checked through
    // elements; member() would find only the first.
    EXPECT_EQ(row.keys, (std::vector<std::string>{expected, "b", expected}));
    for (const JsonValue& value : row.elements) EXPECT_EQ(value.text, expected);
}

} // namespace
