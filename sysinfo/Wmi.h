// Hardware identity through WMI (root\CIMV2 on the local machine, the caller's
// credentials), by its COM interfaces: the locator, the services, the object
// enumerator and each object's property enumeration. COM must be initialised on the calling thread.
// Nothing here raises to its caller or shows a box: what cannot be had gives
// the empty text.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <stdexcept>
#include <string>
#include <vector>

// A WMI call that failed, or a value that has no text; caught by the query routines.
class EWmiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Row 0: "Instance" and the property names of the first instance; row k: k and
// the value texts of the k-th instance in the same order.
using WmiTable = std::vector<std::vector<std::string>>;

// The text of a property value by its CIM type: "NULL" for a null value,
// arrays joined by "|". Throws EWmiError for a value without a text (an array
// of reals, booleans or datetimes, or a value that does not convert).
std::string WmiValueToText(const VARIANT& value, long cimType);

// Runs Query in NameSpace ("SELECT ..." as WQL, anything else lists the
// instances of exactly that class) into Table. The result is the property count
// of the last instance read (0 without any), or -1 when a WMI call failed.
int WmiQueryToTable(const std::string& nameSpace, const std::string& query, int& instanceCount, WmiTable& table);

// The text of one property of the single object a WQL query in root\CIMV2
// returns; the empty text for no object, several objects or a failure.
std::string WmiQueryOneValue(const std::string& query, const std::string& property);

// The column whose header is Property (case-sensitive), or 0.
int WmiFindColumn(const WmiTable& table, const std::string& property);
// The first instance's text of Property, or the empty text.
std::string WmiFirstInstanceValue(const WmiTable& table, const std::string& property);

// "Manufacturer Product" of the baseboard.
std::string GetMotherBoardText();
// "SMBIOSBIOSVersion vMajor.Minor" of the BIOS.
std::string GetBiosVersionText();
// The model of physical disk Number, and the serial number of its medium.
std::string GetDiskModel(int number);
std::string GetDiskSerialNumber(int number);
