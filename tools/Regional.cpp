/*
 * Formats dates, times and numbers against a FormatSettings rather than the user's locale, and
 * parses short dates. The process-wide settings live in a function-local static with English month
 * and day names, which SetProgramFormatSettings replaces wholesale. The picture formatters walk
 * their picture left to right. They copy quoted text and other characters, turn separators into
 * the settings' separators, and turn runs of format letters into fields.
 */
#include "tools/Regional.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "tools/Utf8.h"

namespace {

const std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

FormatSettings& programSettings()
{
    // Built on first use, so ProgramFormatSettings gives complete settings even before start-up
    // stores the system's time format.
    static FormatSettings settings = MakeFixedFormatSettings("HH:mm:ss");
    return settings;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1..12; IsValidDate checks it before calling. Example: February has 28 days in
    // 1900 and 29 in 2000.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Length of the run of the same letter (either case) starting at Pos.
size_t runLength(std::string_view picture, size_t pos)
{
    // OR with 0x20 folds ASCII upper case to lower, so "Mm" is one run of length 2.
    const char c = static_cast<char>(picture[pos] | 0x20);
    size_t n = 1;
    while (pos + n < picture.size() && static_cast<char>(picture[pos + n] | 0x20) == c) ++n;
    return n;
}

// Copies a quoted literal starting at Pos (at the quote); returns the position after it.
size_t copyQuoted(std::string_view picture, size_t pos, std::string& out)
{
    const char quote = picture[pos];
    size_t end = picture.find(quote, pos + 1);
    if (end == std::string_view::npos) end = picture.size();
    out.append(picture.substr(pos + 1, end - pos - 1));
    // An unclosed quote copies the rest of the picture and ends the scan; a closed one steps past
    // the closing quote.
    return end < picture.size() ? end + 1 : end;
}

std::string groupDigits(const std::string& digits, char separator)
{
    std::string result;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes before each digit whose remaining count, itself included, is a multiple
        // of three: "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) result += separator;
        result += digits[i];
    }
    return result;
}

} // namespace

FormatSettings MakeFixedFormatSettings(std::string systemLongTimeFormat)
{
    FormatSettings s;
    s.longTimeFormat = std::move(systemLongTimeFormat);
    for (size_t i = 0; i < 12; ++i) {
        s.longMonthNames[i] = kMonthNames[i];
        s.shortMonthNames[i] = FirstCharacters(s.longMonthNames[i], 3);
    }
    for (size_t i = 0; i < 7; ++i) {
        s.longDayNames[i] = kDayNames[i];
        s.shortDayNames[i] = FirstCharacters(s.longDayNames[i], 3);
    }
    return s;
}

const FormatSettings& ProgramFormatSettings() { return programSettings(); }

void SetProgramFormatSettings(FormatSettings settings) { programSettings() = std::move(settings); }

bool IsValidDate(const CivilDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= daysInMonth(date.year, date.month);
}

int DayOfWeek(const CivilDate& date)
{
    // Zeller-style count for the proleptic Gregorian calendar.
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year. Example: 1 January 2000 uses y =
    // 1999, giving 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, Saturday.
    int y = date.year - (date.month < 3 ? 1 : 0);
    return (y + y / 4 - y / 100 + y / 400 + offsets[date.month - 1] + date.day) % 7;
}

bool ParseShortDate(std::string_view text, const FormatSettings& settings, CivilDate& date)
{
    // The order of day, month and year comes from the short date format.
    std::string order;
    // Only the first appearance of each letter counts, in either case. "dd/mm/yyyy" gives "dmy"
    // and "yyyy-MM-dd" gives "ymd"; a format lacking any of the three parses nothing.
    for (char c : settings.shortDateFormat) {
        const char lower = static_cast<char>(c | 0x20);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos) order += lower;
    }
    if (order.size() != 3) return false;

    int parts[3] = {0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        size_t digits = 0;
        int value = 0;
        // At most five digits per part keep value from overflowing; a sixth digit then fails the
        // separator or end check.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 5) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0) return false;
        parts[i] = value;
        if (i < 2) {
            // Blanks may lead each part, but the separator must follow the digits directly.
            if (pos >= text.size() || text[pos] != settings.dateSeparator) return false;
            ++pos;
        }
    }
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos != text.size()) return false;

    CivilDate parsed;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == 'd')
            parsed.day = parts[i];
        else if (order[i] == 'm')
            parsed.month = parts[i];
        else
            parsed.year = parts[i];
    }
    // Ranges are checked only after placing the parts: "31/02/2024" reads cleanly but fails here,
    // leaving date unchanged.
    if (!IsValidDate(parsed)) return false;
    date = parsed;
    return true;
}

std::string FormatDatePicture(std::string_view picture, const CivilDate& date, const FormatSettings& settings)
{
    std::string out;
    size_t pos = 0;
    while (pos < picture.size()) {
        const char c = picture[pos];
        const char lower = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            pos = copyQuoted(picture, pos, out);
            continue;
        }
        if (c == '/') {
            out += settings.dateSeparator;
            ++pos;
            continue;
        }
        // Letters are folded, so M and m both mean month; the time picture reads m as minutes.
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            const size_t n = runLength(picture, pos);
            pos += n;
            if (lower == 'd') {
                if (n == 1)
                    out += std::to_string(date.day);
                else if (n == 2)
                    out += twoDigits(date.day);
                else if (n == 3)
                    out += settings.shortDayNames[DayOfWeek(date)];
                else
                    out += settings.longDayNames[DayOfWeek(date)];
            } else if (lower == 'm') {
                if (n == 1)
                    out += std::to_string(date.month);
                else if (n == 2)
                    out += twoDigits(date.month);
                else if (n == 3)
                    out += settings.shortMonthNames[date.month - 1];
                else
                    out += settings.longMonthNames[date.month - 1];
            } else {
                // One or two y give the last two digits (2024 gives 24); three or more give four
                // digits, zero-padded (year 5 gives 0005).
                if (n <= 2)
                    out += twoDigits(date.year % 100);
                else {
                    char year[16];
                    std::snprintf(year, sizeof year, "%04d", date.year);
                    out += year;
                }
            }
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

std::string FormatTimePicture(std::string_view picture, const CivilDateTime& time, const FormatSettings& settings)
{
    std::string out;
    size_t pos = 0;
    while (pos < picture.size()) {
        const char c = picture[pos];
        if (c == '"' || c == '\'') {
            pos = copyQuoted(picture, pos, out);
            continue;
        }
        if (c == ':') {
            out += settings.timeSeparator;
            ++pos;
            continue;
        }
        // Case matters here: a run is only the same exact letter, so "Hh" is two one-letter
        // fields.
        if (c == 'h' || c == 'H' || c == 'm' || c == 'M' || c == 's' || c == 'S' || c == 't' || c == 'T') {
            size_t n = 1;
            while (pos + n < picture.size() && picture[pos + n] == c) ++n;
            pos += n;
            int value = 0;
            switch (c) {
            case 'H': value = time.hour; break;
            // 12-hour clock: hour 0 shows 12 and hour 13 shows 1.
            case 'h': value = time.hour % 12 == 0 ? 12 : time.hour % 12; break;
            case 'm':
            case 'M': value = time.minute; break;
            case 's':
            case 'S': value = time.second; break;
            default: {
                const std::string& mark = time.hour < 12 ? settings.timeAMString : settings.timePMString;
                // A single t gives only the first character of the mark. continue skips the
                // numeric output, since pos already moved past the run.
                out += n == 1 ? FirstCharacters(mark, 1) : mark;
                continue;
            }
            }
            out += n == 1 ? std::to_string(value) : twoDigits(value);
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

std::string FormatDateTimeText(const CivilDateTime& value, const FormatSettings& settings)
{
    std::string text = FormatDatePicture(settings.shortDateFormat, value.date, settings);
    // At exactly midnight only the date is shown, so a date-only value never gets " 00:00:00".
    if (value.hour != 0 || value.minute != 0 || value.second != 0)
        text += " " + FormatTimePicture(settings.longTimeFormat, value, settings);
    return text;
}

std::string FormatNumberGrouped(double value, int decimals, const FormatSettings& settings)
{
    if (!std::isfinite(value)) return {};
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
    char buffer[400];
    // A finite double printed without decimals has at most 309 digits, which the buffer holds.
    std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
    std::string digits = buffer;
    // Values below one get leading zeros so a whole part exists. Example: 0.05 at 2 places scales
    // to 5 and becomes "005", giving whole part "0" and fraction "05".
    if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - decimals);
    std::string text = groupDigits(whole, settings.thousandSeparator);
    if (decimals > 0) text += settings.decimalSeparator + digits.substr(digits.size() - decimals);
    // The minus sign is added only when something nonzero remains: -1234.5 at 1 place gives
    // "-1,234.5", while -0.004 at 2 places gives "0.00".
    if (value < 0 && scaled != 0) text.insert(0, "-");
    return text;
}

std::string FormatWholeNumberOptional(double value, const FormatSettings& settings)
{
    if (!std::isfinite(value)) return {};
    // Halves upwards, as the pattern rounds.
    const double rounded = std::floor(value + 0.5);
    // A value that rounds to zero, such as 0.4 or -0.5, gives the empty text.
    if (rounded == 0) return {};
    return FormatNumberGrouped(rounded, 0, settings);
}
