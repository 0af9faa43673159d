/*
 * Checks the text helpers: trimming and appending a backslash, removing a character, choosing
 * between two strings, strict integer parsing with a default, cutting off the first token,
 * counting tokens, reading a quoted field by 1-based index, and case-blind comparison. Each test
 * feeds fixed inputs and compares exact results. The table-driven cases print the input on
 * failure.
 */
#include <gtest/gtest.h>

#include "tools/TextUtils.h"

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(TextUtils, AddBackslashTrimsAndAppendsOnce)
{
    // Blanks and control characters such as tab, CR and LF are trimmed first. A text already
    // ending in a backslash gets no second one, and an all-blank text stays empty rather than
    // becoming a lone backslash.
    const TextCase cases[] = {
        {"  C:\\Temp  ", "C:\\Temp\\"},
        {"C:\\", "C:\\"},
        {"   ", ""},
        {"", ""},
        {"\tC:\\Data\r\n", "C:\\Data\\"},
        {"\\\\srv\\share", "\\\\srv\\share\\"},
        {"x", "x\\"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(I_AddBackslash(c.input), c.expected) << "input: [" << c.input << "]";
}

TEST(TextUtils, RemoveCharAndIfThen)
{
    EXPECT_EQ(I_RemoveChar("\"a\",\"b\"", '"'), "a,b");
    EXPECT_EQ(I_RemoveChar("", 'x'), "");
    EXPECT_EQ(I_RemoveChar("xxx", 'x'), "");
    EXPECT_EQ(I_IfThenStr(true, "Opened", "-"), "Opened");
    EXPECT_EQ(I_IfThenStr(false, "Opened", "-"), "-");
}

TEST(TextUtils, StrToIntDefAcceptsOnlyWholeIntegers)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"80", 80},
        {"-12", -12},
        {"+7", 7},
        {" 42 ", 42},
        {"$1F", 31},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"", -1},
        {"abc", -1},
        {"12a", -1},
        {"1.5", -1},
        {"65616", 65616},
        {"$FFFFFFFF", -1},
        {"-", -1},
        {"0x", -1},
    };
    // A sign, $ or 0x hex, and outer blanks are accepted. Trailing letters, a fraction, a bare
    // sign or prefix, and 2147483648 (one past the int maximum) give the default.
    for (const auto& c : cases) EXPECT_EQ(I_StrToIntDef(c.text, -1), c.expected) << "text: [" << c.text << "]";
    EXPECT_EQ(I_StrToIntDef("oops", 0), 0);
}

// The separator may be longer than one character. With no separator present, the whole text
// becomes the token and the rest is emptied.
TEST(TextUtils, SplitFirstTakesTextBeforeFirstSeparator)
{
    std::string text = "a;b;c";
    std::string token;
    I_SplitFirst(text, ";", token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(text, "b;c");

    text = "no separator";
    I_SplitFirst(text, ";", token);
    EXPECT_EQ(token, "no separator");
    EXPECT_EQ(text, "");

    text = ";lead";
    I_SplitFirst(text, ";", token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(text, "lead");

    text = "a<>b";
    I_SplitFirst(text, "<>", token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(text, "b");
}

TEST(TextUtils, TokenCount)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"", 0},     {"a", 1}, {"a;b", 2}, {"a;;b", 3},
                 {"a;b;", 2}, {";", 1}, {";;", 2},  {"C:\\a.txt;C:\\b.txt", 2}};
    // Empty pieces between separators count, but one trailing separator adds none: a;;b is 3, a;b;
    // is 2 and ;; is 2.
    for (const auto& c : cases) EXPECT_EQ(I_TokenCount(c.text, ";"), c.expected) << "text: [" << c.text << "]";
}

TEST(TextUtils, CsvFieldHonoursQuotes)
{
    const char* line = "a,\"b,c\",d";
    EXPECT_EQ(I_GetCsvField(line, ',', 1), "a");
    EXPECT_EQ(I_GetCsvField(line, ',', 2), "b,c");
    EXPECT_EQ(I_GetCsvField(line, ',', 3), "d");
    EXPECT_EQ(I_GetCsvField(line, ',', 4), "");
    // Fields are numbered from 1, so index 0, a negative index and one past the last field all
    // give an empty field.
    EXPECT_EQ(I_GetCsvField(line, ',', 0), "");
    EXPECT_EQ(I_GetCsvField(line, ',', -3), "");
    EXPECT_EQ(I_GetCsvField(" x ; y ", ';', 2), "y");
    EXPECT_EQ(I_GetCsvField("", ';', 1), "");
    EXPECT_EQ(I_GetCsvField("a;", ';', 2), "");
    EXPECT_EQ(I_GetCsvField("only", ';', 1), "only");
}

TEST(TextUtils, CsvFieldKeepsCharactersThatLookLikeMarkers)
{
    // A file name with an inverted question mark (code 191) stays one field.
    const std::string name = "C:\\Docs\\\xBFQu\xE9?.txt";
    // Bytes above 127 in a name must not be taken for a quote or a separator, so the name comes
    // back whole as field 1.
    EXPECT_EQ(I_GetCsvField(name + ";C:\\b.txt", ';', 1), name);
    EXPECT_EQ(I_GetCsvField(name + ";C:\\b.txt", ';', 2), "C:\\b.txt");
}

TEST(TextUtils, TrimUpperAndCompare)
{
    EXPECT_EQ(TrimText("\x01 a b \x1F"), "a b");
    EXPECT_EQ(UpperText("c:\\Program Files\\x.lnk"), "C:\\PROGRAM FILES\\X.LNK");
    EXPECT_TRUE(SameTextIgnoringCase("DisplayName", "DISPLAYNAME"));
    EXPECT_FALSE(SameTextIgnoringCase("DisplayName", "DisplayNam"));
    EXPECT_TRUE(ContainsIgnoringCase("C:\\Program Files\\Note\\NOTE.EXE", "note.exe"));
    EXPECT_TRUE(ContainsIgnoringCase("C:\\KEYNOTE.EXE", "note.exe"));
    EXPECT_TRUE(ContainsIgnoringCase("anything", ""));
    EXPECT_FALSE(ContainsIgnoringCase("C:\\note.ex", "note.exe"));
    EXPECT_FALSE(ContainsIgnoringCase("", "a"));
}

} // namespace
