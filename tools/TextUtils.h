// Small text helpers shared by every window of the program.
// Pure code: no Windows headers, so it also builds and is tested natively.
#pragma once

#include <string>
#include <string_view>

// Removes leading and trailing blanks and control characters (codes up to 32).
std::string TrimText(std::string_view text);

// ASCII upper case, as the program compares names and shows them in its messages.
std::string UpperText(std::string_view text);

// Case-insensitive (ASCII) equality, as registry and file names compare.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// True when Part occurs in Text, compared in ASCII upper case.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// Trimmed path with a trailing backslash; a blank path gives the empty text.
std::string I_AddBackslash(std::string_view path);

std::string I_RemoveChar(std::string_view text, char ch);

// Decimal (optionally signed) or hexadecimal ("$1F", "0x1F") 32-bit integer,
// blanks around it allowed; anything else gives Default.
int I_StrToIntDef(std::string_view text, int defaultValue);

std::string I_IfThenStr(bool condition, std::string_view whenTrue, std::string_view whenFalse);

// Token receives the text before the first Sep, which is removed from Text with
// the separator; without Sep, Token receives all of Text and Text becomes empty.
void I_SplitFirst(std::string& text, std::string_view sep, std::string& token);

int I_TokenCount(std::string_view text, std::string_view sep);

// Field Index (from 1) of a Sep-separated line; separators inside double quotes
// do not split; the field comes back without quotes and trimmed.
std::string I_GetCsvField(std::string_view line, char sep, int index);

// The text of the box for a file that is not there: "File does NOT Exists !",
// then the name in upper case.
std::string FileMissingText(std::string_view fileName);
