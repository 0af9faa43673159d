/*
 * Decides, without touching COM, how each CIM type becomes text, and builds the few texts and
 * queries the WMI reader needs around it. CimConversionOf picks the rule that elementText applies,
 * while JoinWmiArray and WmiRealText shape the results. The query builders prepare input for the
 * WMI routines, and SystemUuidText cleans their output.
 */
#include "sysinfo/WmiTexts.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "tools/TextUtils.h"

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
    // Arrays of reals, booleans, datetimes and references get Fails, and WmiValueToText throws for
    // them; single values of these types convert.
    case kCimReal64: return isArray ? CimConversion::Fails : CimConversion::Real;
    case kCimString:
    case kCimUint64: return CimConversion::Text;
    case kCimBoolean: return isArray ? CimConversion::Fails : CimConversion::Boolean;
    case kCimObject: return CimConversion::Object;
    case kCimDatetime:
    case kCimReference: return isArray ? CimConversion::Fails : CimConversion::Text;
    case kCimChar16: return CimConversion::Char16;
    // Any unlisted type number gives Empty, an empty text without an error.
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
    // With %.15G, 0.1 gives "0.1" and 1e20 gives "1E+20".
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

namespace {

// For 0 the result is a quoted literal with four backslashes, a dot and two backslashes before
// PHYSICALDRIVE0, which WQL reads back as \\.\PHYSICALDRIVE0.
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
    const std::string text = UpperText(uuid);
    // All zeros or all Fs: a board that was never given one.
    const bool unset =
        text.find_first_not_of("0-") == std::string::npos || text.find_first_not_of("F-") == std::string::npos;
    // Input of only spaces or only dashes also ends as the empty text, since find_first_not_of
    // finds nothing in it.
    return unset ? std::string() : text;
}
