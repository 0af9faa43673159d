/*
 * The JSON report is built as text by hand. BuildReportJson writes the head's members, an errors
 * array, then a pages array holding each section's columns and rows. Every program text passes
 * through ToUtf8, and every string through AppendJsonString, which escapes it and replaces
 * malformed UTF-8. SingleByteToUtf8 converts a single-byte code page through a 128-entry table.
 * Iso8601Utc formats the time stamp.
 */
#include "app/model/ReportJson.h"

#include <cstdio>
#include <utility>
#include <variant>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

std::string SingleByteToUtf8(std::string_view text, const CodePageTable& table)
{
    std::string out;
    // The output is at least one byte per input byte, since the upper bytes may grow.
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            AppendUtf8(out, table[byte - 0x80]);
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    size_t pos = 0;
    while (pos < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x80) {
            // The length of a well-formed sequence starting at pos, or 0 when there is none.
            const size_t length = Utf8SequenceLength(utf8, pos);
            if (length == 0) {
                // Only the one bad byte is skipped, and the next byte is tried afresh. A run of
                // stray bytes gives one replacement each.
                out += kReplacement;
                ++pos;
            } else {
                out += utf8.substr(pos, length);
                pos += length;
            }
            continue;
        }
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
                out += escaped;
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++pos;
    }
    out += '"';
}

std::string Iso8601Utc(const CivilDateTime& utc)
{
    char text[32];
    // Zero-padded fields; for example, 2026-12-12 22:58:01 gives "2026-12-12T22:58:01Z".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.date.year, utc.date.month, utc.date.day,
                  utc.hour, utc.minute, utc.second);
    return text;
}

namespace {

void appendMember(std::string& out, std::string_view name, std::string_view utf8Value)
{
    // The name is escaped but not passed through ToUtf8. Callers give literals or captions already
    // converted.
    AppendJsonString(out, name);
    out += ": ";
    AppendJsonString(out, utf8Value);
}

void appendValue(std::string& out, const RowField::Value& value, const TextToUtf8& toUtf8)
{
    // A text is converted and quoted, an int64_t is written as a bare number, and any other
    // alternative becomes null.
    if (const auto* text = std::get_if<std::string>(&value))
        AppendJsonString(out, toUtf8(*text));
    else if (const auto* number = std::get_if<int64_t>(&value))
        out += std::to_string(*number);
    else
        out += "null";
}

} // namespace

std::string BuildReportJson(const ReportJsonHead& head, const std::vector<ReportSection>& sections,
                            const TextToUtf8& toUtf8)
{
    std::string out = "{\n  ";
    appendMember(out, "program", toUtf8(head.program));
    // The format is written as a bare number, not a string.
    out += ",\n  \"format\": " + std::to_string(kReportJsonFormat);
    const std::pair<std::string_view, std::string> members[] = {
        {"release", toUtf8(head.release)},
        {"computer", toUtf8(head.computer)},
        {"domain", toUtf8(head.domain)},
        {"uuid", toUtf8(head.uuid)},
        {"machine_guid", toUtf8(head.machineGuid)},
        {"written", Iso8601Utc(head.written)},
    };
    for (const auto& [name, value] : members) {
        out += ",\n  ";
        appendMember(out, name, value);
    }
    out += ",\n  \"errors\": [";
    for (size_t e = 0; e < head.errors.size(); ++e) {
        if (e > 0) out += ", ";
        AppendJsonString(out, toUtf8(head.errors[e]));
    }
    out += "]";
    out += ",\n  \"pages\": [";
    for (size_t s = 0; s < sections.size(); ++s) {
        const ReportSection& section = sections[s];
        std::vector<std::string> captions;
        // Captions are converted once per section and then reused as the keys of every row.
        for (const std::string& column : section.columns) captions.push_back(toUtf8(column));
        // Every element after the first starts with a comma. The same pattern is used for rows
        // below.
        out += s == 0 ? "\n    {" : ",\n    {";
        appendMember(out, "caption", toUtf8(section.caption));
        out += ", \"columns\": [";
        for (size_t c = 0; c < captions.size(); ++c) {
            if (c > 0) out += ", ";
            AppendJsonString(out, captions[c]);
        }
        out += "], \"rows\": [";
        for (size_t r = 0; r < section.rows.size(); ++r) {
            const InventoryRow& row = section.rows[r];
            out += r == 0 ? "\n      {" : ",\n      {";
            // A row holds at most four texts.
            const std::string* texts[] = {&row.texts.caption, &row.texts.sub1, &row.texts.sub2, &row.texts.sub3};
            bool first = true;
            // Puts a comma before every member of the row except the first, across both the column
            // loop and the field loop.
            const auto separate = [&out, &first] {
                if (!first) out += ", ";
                first = false;
            };
            for (size_t c = 0; c < captions.size(); ++c) {
                separate();
                // A list shows no more than a row holds.
                appendMember(out, captions[c], c < std::size(texts) ? toUtf8(*texts[c]) : std::string());
            }
            // Typed values follow the column texts, in the row's field order.
            for (const RowField& field : row.fields) {
                separate();
                AppendJsonString(out, toUtf8(field.key));
                out += ": ";
                appendValue(out, field.value, toUtf8);
            }
            out += '}';
        }
        // A section with no rows closes on the same line, as "rows": []}.
        out += section.rows.empty() ? "]}" : "\n    ]}";
    }
    // No sections give "pages": [] on the same line.
    out += sections.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}
