// Text that is more than one byte per character: no cut inside a character, no
// character lost between UTF-8 and UTF-16, and a file's encoding told right.
#include <gtest/gtest.h>

#include "tools/Regional.h"
#include "tools/Utf8.h"

namespace {

// "Привет 漢字 😀 ✓": two, three and four bytes per character.
const std::string kMixed =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 \xE2\x9C\x93";

TEST(Utf8, FirstCharactersNeverCutsACharacter)
{
    struct Case {
        std::string text;
        std::size_t count;
        std::string expected;
    } cases[] = {
        {"January", 3, "Jan"},
        {"\xD1\x8F\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C", 3, "\xD1\x8F\xD0\xBD\xD0\xB2"}, // "январь"
        {"\xE4\xB8\x8A\xE5\x8D\x88", 1, "\xE4\xB8\x8A"},                                     // "上午" (AM)
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"ab", 5, "ab"},
        {"", 3, ""},
        // Not UTF-8: a single-byte code page, cut by bytes as before.
        {"M\xE4rz", 3, "M\xE4r"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstCharacters(c.text, c.count), c.expected) << c.text;
}

TEST(Utf8, CutBeforeStepsBackToTheStartOfTheCharacter)
{
    for (std::size_t pos = 0; pos <= kMixed.size(); ++pos) {
        const std::size_t cut = Utf8CutBefore(kMixed, pos);
        EXPECT_LE(cut, pos);
        EXPECT_LT(pos - cut, 4u);
        EXPECT_TRUE(IsWellFormedUtf8(kMixed.substr(0, cut))) << pos;
        EXPECT_TRUE(IsWellFormedUtf8(kMixed.substr(cut))) << pos;
    }
    // Stray continuation bytes are not a character: they may be cut anywhere.
    EXPECT_EQ(Utf8CutBefore("a\x80\x80\x80\x80z", 4), 4u);
}

TEST(Utf8, Utf16RoundTripKeepsEveryCharacter)
{
    const std::u16string wide = Utf8ToUtf16(kMixed);
    EXPECT_EQ(wide, u"Привет 漢字 😀 ✓");
    EXPECT_EQ(Utf16ToUtf8(wide), kMixed);
    // What cannot be converted becomes U+FFFD, one per bad byte or lone surrogate.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xC3"),
              u"a\uFFFDb\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', static_cast<char16_t>(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                                      "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{static_cast<char16_t>(0xDC00)}), "\xEF\xBF\xBD");
}

TEST(Utf8, FileEncodingByMarkThenByContent)
{
    struct Case {
        std::string bytes;
        FileEncoding expected;
    } cases[] = {
        {"", FileEncoding::Utf8},
        {"plain ASCII\r\n", FileEncoding::Utf8},
        {kMixed, FileEncoding::Utf8},
        {"\xEF\xBB\xBFtext", FileEncoding::Utf8Bom},
        {std::string("\xFF\xFEt\0", 4), FileEncoding::Utf16Le},
        {std::string("\xFE\xFF\0t", 4), FileEncoding::Utf16Be},
        {"Gr\xFC\xDF"
         "e",
         FileEncoding::Legacy}, // "Grüße" in Windows-1252
        {kMixed.substr(0, 2) + kMixed.substr(3), FileEncoding::Legacy},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectFileEncoding(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8, Utf16BytesInBothOrders)
{
    const std::u16string text = u"A漢😀";
    for (bool bigEndian : {false, true}) {
        const std::string bytes = Utf16ToBytes(text, bigEndian);
        EXPECT_EQ(bytes.size(), text.size() * 2);
        EXPECT_EQ(Utf16FromBytes(bytes, bigEndian), text);
        EXPECT_EQ(Utf16FromBytes(bytes + "x", bigEndian), text); // a last odd byte is no character
    }
    EXPECT_EQ(Utf16ToBytes(u"A", false), std::string("A\0", 2));
    EXPECT_EQ(Utf16ToBytes(u"A", true), std::string("\0A", 2));
}

} // namespace
