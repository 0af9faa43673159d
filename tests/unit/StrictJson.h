// A strict reader of JSON text (RFC 8259) for the tests of the report writer:
// it refuses what a lenient reader lets through (a raw control character, an
// unknown or short escape, a lone surrogate, malformed UTF-8, a trailing comma,
// anything after the value), so that what it accepts any reader accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed value; only the fields its kind uses are filled.
struct JsonValue {
    enum class Kind { Null, False, True, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;                // a string's UTF-8, a number's own text
    // keys[i] names elements[i], and duplicate names are kept.
    std::vector<std::string> keys;   // an object's member names in order
    std::vector<JsonValue> elements; // an array's elements, or the members' values

    // The value of member Key, or null when the object has none.
    const JsonValue* member(std::string_view key) const
    {
        // A linear search in document order, so with duplicate keys the first member wins.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &elements[i];
        return nullptr;
    }
};

class StrictJsonReader {
public:
    // Whitespace is allowed only around the single top-level value. Anything left after it, such
    // as a second value, fails the parse.
    static std::optional<JsonValue> parse(std::string_view text)
    {
        StrictJsonReader reader(text);
        JsonValue value;
        reader.space();
        if (!reader.value(value, 0)) return std::nullopt;
        reader.space();
        if (reader.pos_ != text.size()) return std::nullopt;
        return value;
    }

private:
    explicit StrictJsonReader(std::string_view text) : text_(text) {}

    bool more() const { return pos_ < text_.size(); }
    // Reads the byte as unsigned so that bytes from 0x80 compare above ASCII. Callers check more()
    // first.
    unsigned char peek() const { return static_cast<unsigned char>(text_[pos_]); }
    bool take(char c)
    {
        if (!more() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Skips only the four JSON whitespace bytes; others such as vertical tab or form feed are left
    // in place.
    void space()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
    }
    // substr clamps at the end of the text, so a truncated word simply fails to match.
    bool word(std::string_view w)
    {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    bool value(JsonValue& out, int depth)
    {
        // A value more than 64 levels below the top is refused, which bounds the recursion. Input
        // that ends where a value is expected also fails here.
        if (depth > 64 || !more()) return false;
        switch (peek()) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': out.kind = JsonValue::Kind::String; return string(out.text);
        case 'n': out.kind = JsonValue::Kind::Null; return word("null");
        case 't': out.kind = JsonValue::Kind::True; return word("true");
        case 'f': out.kind = JsonValue::Kind::False; return word("false");
        // Anything else is tried as a number. That also refuses stray characters such as a closing
        // bracket or a letter.
        default: out.kind = JsonValue::Kind::Number; return number(out.text);
        }
    }

    bool object(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Object;
        // Skips the opening brace that value() already saw.
        ++pos_;
        space();
        if (take('}')) return true;
        for (;;) {
            space();
            std::string key;
            // A trailing comma fails here, because the closing brace is not a string.
            if (!string(key)) return false;
            space();
            if (!take(':')) return false;
            space();
            JsonValue member;
            if (!value(member, depth + 1)) return false;
            out.keys.push_back(std::move(key));
            out.elements.push_back(std::move(member));
            space();
            if (take('}')) return true;
            // Neither a comma nor a closing brace: the object is malformed or unterminated.
            if (!take(',')) return false;
        }
    }

    bool array(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Array;
        ++pos_;
        space();
        if (take(']')) return true;
        for (;;) {
            space();
            JsonValue element;
            // After a trailing comma, the closing bracket is tried as a number and fails.
            if (!value(element, depth + 1)) return false;
            out.elements.push_back(std::move(element));
            space();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }

    bool digits()
    {
        const size_t start = pos_;
        while (more() && peek() >= '0' && peek() <= '9') ++pos_;
        // True only when at least one digit was consumed.
        return pos_ > start;
    }

    bool number(std::string& out)
    {
        const size_t start = pos_;
        // The minus sign is optional; a plus sign is not accepted before a number.
        take('-');
        if (take('0')) {
            // A zero integer part must stand alone, so "01" is refused while "0.5" and "-0" are
            // accepted.
            if (more() && peek() >= '0' && peek() <= '9') return false; // no leading zeros
        } else if (!digits()) {
            return false;
        }
        // A decimal point must be followed by digits, so "1." is refused.
        if (take('.') && !digits()) return false;
        if (more() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            // The exponent takes at most one sign, then at least one digit.
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        // The number is kept as its source text, not converted, so tests compare it exactly; the
        // format member reads back as "2".
        out = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    // Encodes one code point as one to four bytes by the UTF-8 ranges. escape() never passes a
    // lone surrogate here.
    static void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool hex4(char32_t& out)
    {
        // Fails when fewer than four bytes remain. pos_ still moves on past a bad digit, but any
        // failure ends the whole parse.
        if (pos_ + 4 > text_.size()) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<char32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool escape(std::string& out)
    {
        if (!more()) return false;
        const char c = text_[pos_++];
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        char32_t unit = 0;
        if (!hex4(unit)) return false;
        // A low surrogate without a high one before it is refused.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low = 0;
            // A high surrogate must be followed at once by an escaped low one. For example, D83D
            // and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, unit);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, copied to Out.
    bool sequence(std::string& out)
    {
        const unsigned char lead = peek();
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 could only start overlong two-byte forms, so they are refused along with stray
        // continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // For three- and four-byte leads only the second byte's range narrows. E0 needs A0 or
            // above (no overlong forms), ED allows at most 9F (no surrogates), F0 needs at least
            // 90, and F4 allows at most 8F so nothing passes U+10FFFF. Leads from F5 up are
            // refused.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused.
        if (pos_ + length > text_.size()) return false;
        for (size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text_[pos_ + i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return false;
        }
        // The sequence is copied as raw bytes, not decoded.
        out += text_.substr(pos_, length);
        pos_ += length;
        return true;
    }

    bool string(std::string& out)
    {
        if (!take('"')) return false;
        while (more()) {
            const unsigned char c = peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Raw control bytes must be escaped, while DEL (0x7F) is allowed raw.
            if (c < 0x20) return false;
            if (c == '\\') {
                ++pos_;
                if (!escape(out)) return false;
            } else if (c >= 0x80) {
                if (!sequence(out)) return false;
            } else {
                out += static_cast<char>(c);
                ++pos_;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};
