// The program's fixed formatting settings and the helpers that format with them.
// Every date, time and number the program shows goes through here, so a user's
// locale never changes a text. Pure code: no Windows headers.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct FormatSettings {
    char dateSeparator = '/';
    char timeSeparator = ':';
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    std::string currencyString = "$";
    int currencyFormat = 0;         // symbol before the amount, no blank
    int negativeCurrencyFormat = 1; // minus sign before the symbol
    int currencyDecimals = 2;
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longDateFormat = "dddd, MMMM dd, yyyy";
    std::string longTimeFormat = "HH:mm:ss"; // taken from the system at start-up
    std::array<std::string, 12> longMonthNames;
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 7> longDayNames; // Sunday first
    std::array<std::string, 7> shortDayNames;
    int hintPauseMs = 0;
    int hintHidePauseMs = 10000;
};

// The settings the program fixes at start-up, with the system's long time format.
FormatSettings MakeFixedFormatSettings(std::string systemLongTimeFormat);

// The process-wide settings every formatting helper reads by default.
const FormatSettings& ProgramFormatSettings();
void SetProgramFormatSettings(FormatSettings settings);

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

struct CivilDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool IsValidDate(const CivilDate& date);
int DayOfWeek(const CivilDate& date); // 0 = Sunday

// Reads a date typed in the short date format's day/month/year order.
bool ParseShortDate(std::string_view text, const FormatSettings& settings, CivilDate& date);

// Date picture: d dd ddd dddd, m mm mmm mmmm (also upper case M), yy yyyy,
// "/" for the date separator, text in quotes literally.
std::string FormatDatePicture(std::string_view picture, const CivilDate& date, const FormatSettings& settings);

// Time picture in the system's notation: h hh (12-hour), H HH (24-hour), m mm,
// s ss, t tt (AM/PM text), ":" for the time separator, text in quotes literally.
std::string FormatTimePicture(std::string_view picture, const CivilDateTime& time, const FormatSettings& settings);

// Short date, a blank and the long time; at exactly midnight the date alone.
std::string FormatDateTimeText(const CivilDateTime& value, const FormatSettings& settings = ProgramFormatSettings());

// The number rounded to Decimals places (halves away from zero) with thousands
// separators, like "%.*n".
std::string FormatNumberGrouped(double value, int decimals, const FormatSettings& settings = ProgramFormatSettings());

// A whole number with thousands separators and no forced digit: a value that
// rounds to 0 gives the empty text (the pattern "###,###,###,###,###").
std::string FormatWholeNumberOptional(double value, const FormatSettings& settings = ProgramFormatSettings());
