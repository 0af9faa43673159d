// UTF-8 and UTF-16 without the system: well-formedness, conversion, cuts that
// never split a character, and telling what encoding a text file is in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends code point C (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The length of the well-formed UTF-8 sequence at Pos, 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF are not well-formed).
// A byte below 0x80 is a sequence of one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// Whether Text is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view text);

// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 as UTF-16; a byte that is not part of a well-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The largest position at or before Pos that does not fall inside a UTF-8
// sequence of Text (a continuation byte is never where a cut goes).
std::size_t Utf8CutBefore(std::string_view text, std::size_t pos);

// The first Count characters of Text: whole UTF-8 characters when Text is
// well-formed UTF-8, else Count bytes (a single-byte code page).
std::string FirstCharacters(std::string_view text, std::size_t count);

// How a text file's bytes are written, by its byte-order mark or, without one,
// by whether they are well-formed UTF-8 (plain ASCII is).
enum class FileEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Legacy };
FileEncoding DetectFileEncoding(std::string_view bytes);

// UTF-16 bytes of a file (after its byte-order mark) as code units; a last odd byte is dropped.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);
std::string Utf16ToBytes(std::u16string_view text, bool bigEndian);
