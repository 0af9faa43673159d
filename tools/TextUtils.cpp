/*
 * Provides ASCII-only text helpers: trimming, case folding and comparison, integer parsing with a
 * default, splitting at a separator, and reading one field of a separated line. Case work changes
 * only a to z, so bytes above 127 pass through and compare unchanged. I_TokenCount repeats
 * I_SplitFirst on a copy until nothing is left.
 */
#include "tools/TextUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The unsigned cast keeps bytes above 127 from looking negative, so they are never trimmed; tabs
// and line breaks are.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = upperAscii(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string TrimText(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlankOrControl(text[first])) ++first;
    while (last > first && isBlankOrControl(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string UpperText(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperAscii);
    return result;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    return UpperText(text).find(UpperText(part)) != std::string::npos;
}

std::string I_AddBackslash(std::string_view path)
{
    std::string result = TrimText(path);
    if (!result.empty() && result.back() != '\\') result += '\\';
    return result;
}

std::string I_RemoveChar(std::string_view text, char ch)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ch) result += c;
    return result;
}

int I_StrToIntDef(std::string_view text, int defaultValue)
{
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return defaultValue;

    // Hexadecimal texts may spell the full 32-bit pattern (like $FFFFFFFF = -1).
    const uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : static_cast<uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    uint64_t value = 0;
    for (char c : s) {
        int digit = base == 16 ? hexDigit(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
        if (digit < 0) return defaultValue;
        value = value * base + static_cast<uint64_t>(digit);
        if (value > limit) return defaultValue;
    }
    // Hex digits are read as a 32-bit pattern and then taken as signed: "$FFFFFFFF" gives -1, and
    // "-$FFFFFFFF" negates that to 1.
    int64_t signedValue = base == 16 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(value)))
                                     : static_cast<int64_t>(value);
    if (negative) signedValue = -signedValue;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(signedValue);
}

std::string I_IfThenStr(bool condition, std::string_view whenTrue, std::string_view whenFalse)
{
    return std::string(condition ? whenTrue : whenFalse);
}

void I_SplitFirst(std::string& text, std::string_view sep, std::string& token)
{
    // An empty separator would match at position 0 on every call, so it counts as not found and
    // the whole text becomes the token.
    const size_t at = sep.empty() ? std::string::npos : text.find(sep);
    if (at == std::string::npos) {
        token = std::move(text);
        text.clear();
        return;
    }
    token = text.substr(0, at);
    text.erase(0, at + sep.size());
}

int I_TokenCount(std::string_view text, std::string_view sep)
{
    std::string rest(text);
    std::string token;
    int count = 0;
    // Tokens are counted until the rest is empty, so a trailing separator adds no empty token:
    // "a,b," gives 2 and "" gives 0.
    while (!rest.empty()) {
        I_SplitFirst(rest, sep, token);
        ++count;
    }
    return count;
}

std::string I_GetCsvField(std::string_view line, char sep, int index)
{
    if (index < 1) return {};
    int field = 1;
    size_t start = 0;
    bool inQuotes = false;
    // Split directly at unquoted separators: a marker character substituted into
    // the text would also split at any such character already in the data.
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        // Each quote flips the state. With comma as separator, a,"b,c",d gives b,c as field 2.
        if (!atEnd && line[i] == '"') inQuotes = !inQuotes;
        if (atEnd || (line[i] == sep && !inQuotes)) {
            // Quotes are removed anywhere in the field, not only around it, before trimming.
            if (field == index) return TrimText(I_RemoveChar(line.substr(start, i - start), '"'));
            ++field;
            start = i + 1;
        }
    }
    // An index past the last field gives the empty text.
    return {};
}

std::string FileMissingText(std::string_view fileName) { return "File does NOT Exists !\r\n" + UpperText(fileName); }
