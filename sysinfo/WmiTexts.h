// How WMI property values become texts, by their CIM type. Pure code: the
// Windows side reads the VARIANT, these rules say what its text is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// CIM type numbers as WMI reports them for a property.
enum CimType : int {
    kCimSint16 = 2,
    kCimSint32 = 3,
    kCimReal32 = 4,
    kCimReal64 = 5,
    kCimString = 8,
    kCimBoolean = 11,
    kCimObject = 13,
    kCimSint8 = 16,
    kCimUint8 = 17,
    kCimUint16 = 18,
    kCimUint32 = 19,
    kCimSint64 = 20,
    kCimUint64 = 21,
    kCimDatetime = 101,
    kCimReference = 102,
    kCimChar16 = 103,
};

enum class CimConversion {
    Integer, // each value as a 32-bit signed decimal
    Real,    // general floating-point text
    Text,    // the value's own text (uint64 comes as text)
    Boolean, // "True" / "False"
    Object,  // "<CIM Object>"
    Char16,  // "<16-bit character>"
    Empty,   // a type without a rule
    Fails,   // no text for it: the caller raises
};

// The rule for a single value or an array of the given CIM type.
CimConversion CimConversionOf(int cimType, bool isArray);

// Array elements as one text, "|" between neighbours.
std::string JoinWmiArray(const std::vector<std::string>& texts);

// A real in the general format: up to 15 significant digits, "." as decimal point.
std::string WmiRealText(double value);

// The queries for physical disk Number: its device path \\.\PHYSICALDRIVEn as a
// quoted WQL literal, every backslash doubled.
std::string DiskModelQuery(int number);
std::string DiskSerialQuery(int number);

// The system UUID as Win32_ComputerSystemProduct gives it, in upper case; the
// empty text for a placeholder that firmware without one fills in (all zeros,
// all Fs), which many machines would otherwise share.
std::string SystemUuidText(std::string_view uuid);
