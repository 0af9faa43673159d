/*
 * Converts between UTF-8, UTF-16 and raw file bytes, and cuts UTF-8 text at character boundaries.
 * Utf8SequenceLength is the single validator. The decoder, the well-formedness test, the cutting
 * helpers and encoding detection ask it how long the sequence at a position is, with 0 meaning
 * ill-formed. The converters do not reject bad input: lone surrogates and bad bytes each become
 * U+FFFD.
 */
#include "tools/Utf8.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 11 bits: 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Input is not checked: a surrogate or a value above 0x10FFFF yields bytes that
        // Utf8SequenceLength rejects.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second-byte range rejects overlong forms and surrogates. After E0 it must be A0..BF,
    // after ED 80..9F (no D800..DFFF), after F0 90..BF, and after F4 80..8F (nothing above
    // 0x10FFFF).
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    // Lead bytes C0 and C1 could only start overlong forms, so they fall to the else and give 0,
    // as do stray continuation bytes and F5..FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is ill-formed.
    if (pos + length > text.size()) return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    return length;
}

bool IsWellFormedUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // A valid pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = kReplacementCharacter;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            // Each byte of a bad sequence gives one U+FFFD, and decoding resumes at the next byte.
            out += static_cast<char16_t>(kReplacementCharacter);
            ++pos;
            continue;
        }
        const auto byte = [&](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i]));
        };
        char32_t c = 0;
        switch (length) {
        case 1: c = byte(0); break;
        case 2: c = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F); break;
        case 3: c = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); break;
        default: c = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        }
        if (c >= 0x10000) {
            // Code points above the BMP split into a pair: 0x1F600 gives D83D, then DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        pos += length;
    }
    return out;
}

std::size_t Utf8CutBefore(std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) return text.size();
    // A sequence is at most four bytes: three continuation bytes back at most.
    for (std::size_t back = 0; back < 4 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        const auto byte = static_cast<unsigned char>(text[start]);
        // The first non-continuation byte found going back is the candidate start. Example: with
        // "aé" and Pos 2, byte 1 starts a two-byte sequence, 2 > 1, so the cut moves to 1.
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = Utf8SequenceLength(text, start);
            // Pos inside a well-formed sequence: cut before it; else bytes stand alone.
            return length > back ? start : pos;
        }
    }
    // Four continuation bytes in a row cannot belong to one sequence, so Pos is kept.
    return pos;
}

std::string FirstCharacters(std::string_view text, std::size_t count)
{
    // Ill-formed text is cut by bytes, since its sequence lengths cannot be relied on.
    if (!IsWellFormedUtf8(text)) return std::string(text.substr(0, count));
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) pos += Utf8SequenceLength(text, pos);
    return std::string(text.substr(0, pos));
}

FileEncoding DetectFileEncoding(std::string_view bytes)
{
    // Marks are checked first; with none, any well-formed UTF-8 counts as Utf8, including pure
    // ASCII and empty input.
    if (bytes.starts_with("\xEF\xBB\xBF")) return FileEncoding::Utf8Bom;
    if (bytes.starts_with("\xFF\xFE")) return FileEncoding::Utf16Le;
    if (bytes.starts_with("\xFE\xFF")) return FileEncoding::Utf16Be;
    return IsWellFormedUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Legacy;
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian)
{
    // An odd trailing byte is dropped, since the unit count rounds down.
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Big-endian takes the first byte as the high half: bytes 00 41 give 0x0041 when bigEndian
        // and 0x4100 otherwise.
        out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return out;
}

std::string Utf16ToBytes(std::u16string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}
