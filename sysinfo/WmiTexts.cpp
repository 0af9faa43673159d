#include "sysinfo/WmiTexts.h"

#include <cctype>
#include <cmath>
#include <cstdio>

CimConversion CimConversionOf(int cimType, bool isArray)
{
    switch (cimType) {
    case kCimSint16:
    case kCimSint32:
    case kCimSint8:
    case kCimUint8:
    case kCimUint16:
    case kCimUint32:
    case kCimSint64: return CimConversion::Integer;
    case kCimReal32:
    case kCimReal64: return isArray ? CimConversion::Fails : CimConversion::Real;
    case kCimString:
    case kCimUint64: return CimConversion::Text;
    case kCimBoolean: return isArray ? CimConversion::Fails : CimConversion::Boolean;
    case kCimObject: return CimConversion::Object;
    case kCimDatetime:
    case kCimReference: return isArray ? CimConversion::Fails : CimConversion::Text;
    case kCimChar16: return CimConversion::Char16;
    default: return CimConversion::Empty;
    }
}

std::string JoinWmiArray(const std::vector<std::string>& texts)
{
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += '|';
        joined += texts[i];
    }
    return joined;
}

std::string WmiRealText(double value)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

namespace {

std::string diskPathLiteral(int number) { return "\"\\\\\\\\.\\\\PHYSICALDRIVE" + std::to_string(number) + "\""; }

} // namespace

std::string DiskModelQuery(int number)
{
    return "SELECT Model FROM Win32_DiskDrive WHERE Name = " + diskPathLiteral(number);
}

std::string DiskSerialQuery(int number)
{
    return "SELECT SerialNumber FROM Win32_PhysicalMedia WHERE Tag = " + diskPathLiteral(number);
}

std::string SystemUuidText(std::string_view uuid)
{
    while (!uuid.empty() && uuid.front() == ' ') uuid.remove_prefix(1);
    while (!uuid.empty() && uuid.back() == ' ') uuid.remove_suffix(1);
    std::string text;
    bool allZero = true, allF = true;
    for (const char c : uuid) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper != '-') {
            allZero = allZero && upper == '0';
            allF = allF && upper == 'F';
        }
        text += upper;
    }
    return allZero || allF ? std::string() : text;
}
