// The WMI layer: value conversion as a table of VARIANTs of every CIM type,
// then the queries and probes against the test prefix's real WMI service.
// The values and gaps are wine's own: its BIOS is "Wine" (with SMBIOS version
// parts, no BIOSVersion), its disks are "Wine Disk Drive" with the serial
// "WINEHDISK"; its Win32_DiskDrive has no Name property (only DeviceId), so the
// disk model query of the General page fails there, and its WQL compares
// strings without undoing the doubled backslashes, so the serial query finds
// no medium. An unknown class lists as empty instead of failing.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <regex>

#include "platform/ComPtr.h"
#include "sysinfo/Wmi.h"

namespace {

// A VARIANT that clears itself.
struct Value {
    // The destructor's VariantClear frees the BSTR or SAFEARRAY a Fill put here, so the fillers
    // never free what they store.
    VARIANT v;
    Value() { VariantInit(&v); }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { VariantClear(&v); }
};

using Fill = std::function<void(VARIANT&)>;

// Each maker returns a Fill that sets vt and the matching union member, so a table row can
// describe its VARIANT and build it only inside the loop.
Fill i4(LONG value)
{
    return [=](VARIANT& v) {
        v.vt = VT_I4;
        v.lVal = value;
    };
}
Fill ui1(BYTE value)
{
    return [=](VARIANT& v) {
        v.vt = VT_UI1;
        v.bVal = value;
    };
}
Fill i2(SHORT value)
{
    return [=](VARIANT& v) {
        v.vt = VT_I2;
        v.iVal = value;
    };
}
Fill r8(double value)
{
    return [=](VARIANT& v) {
        v.vt = VT_R8;
        v.dblVal = value;
    };
}
Fill r4(float value)
{
    return [=](VARIANT& v) {
        v.vt = VT_R4;
        v.fltVal = value;
    };
}
Fill boolean(bool value)
{
    return [=](VARIANT& v) {
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    };
}
Fill text(const wchar_t* value)
{
    return [=](VARIANT& v) {
        v.vt = VT_BSTR;
        // This BSTR belongs to the VARIANT from here on and is freed by Value's destructor.
        v.bstrVal = SysAllocString(value);
    };
}
Fill null()
{
    return [](VARIANT& v) { v.vt = VT_NULL; };
}
Fill object()
{
    return [](VARIANT& v) {
        v.vt = VT_DISPATCH;
        v.pdispVal = nullptr;
    };
}

Fill i4Array(std::vector<LONG> values)
{
    return [=](VARIANT& v) {
        // A zero-based vector; SafeArrayPutElement copies each value, and the const_cast only
        // meets its non-const parameter.
        SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
            SafeArrayPutElement(array, &i, const_cast<LONG*>(&values[i]));
        v.vt = VT_ARRAY | VT_I4;
        v.parray = array;
    };
}

// element picks an array of BSTRs or an array of VARIANTs holding BSTRs, the two forms the
// string-array rows use.
Fill textArray(std::vector<const wchar_t*> values, VARTYPE element = VT_BSTR)
{
    return [=](VARIANT& v) {
        SAFEARRAY* array = SafeArrayCreateVector(element, 0, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            if (element == VT_BSTR) {
                BSTR item = SysAllocString(values[i]);
                // SafeArrayPutElement stores a copy of the BSTR, so the temporary is freed right
                // after.
                SafeArrayPutElement(array, &i, item);
                SysFreeString(item);
            } else {
                VARIANT item;
                VariantInit(&item);
                item.vt = VT_BSTR;
                item.bstrVal = SysAllocString(values[i]);
                // For a VARIANT element it stores a copy as well, hence the VariantClear that
                // follows.
                SafeArrayPutElement(array, &i, &item);
                VariantClear(&item);
            }
        }
        v.vt = VT_ARRAY | element;
        v.parray = array;
    };
}

Fill r8Array(std::vector<double> values)
{
    return [=](VARIANT& v) {
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
            SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
        v.vt = VT_ARRAY | VT_R8;
        v.parray = array;
    };
}

// Matched by pointer, not by text, in the loop below: only rows that use kFails itself expect an
// exception.
constexpr const char* kFails = "<raises>";

TEST(WmiValueToText, EveryCimTypeNullAndArrays)
{
    // cimType holds the CIM type code named by each row's label. 64-bit integers arrive as text;
    // NULL gives "NULL" even for an unknown type, while a non-null unknown gives ""; arrays join
    // with "|" and an empty one gives ""; object and char16 give placeholder text even as arrays;
    // real, boolean and datetime arrays and a non-numeric integer throw.
    const struct {
        const char* name;
        long cimType;
        Fill fill;
        const char* expected;
    } cases[] = {
        {"sint16", 2, i2(-12), "-12"},
        {"sint32", 3, i4(2147483647), "2147483647"},
        {"sint8", 16, i2(-5), "-5"},
        {"uint8 as VT_UI1", 17, ui1(200), "200"},
        {"uint16", 18, i4(65535), "65535"},
        {"uint32 within range", 19, i4(7), "7"},
        {"sint64 as text", 20, text(L"-42"), "-42"},
        {"real32", 4, r4(2.5f), "2.5"},
        {"real64", 5, r8(-0.125), "-0.125"},
        {"string", 8, text(L"Wine"), "Wine"},
        {"uint64 as text", 21, text(L"18446744073709551615"), "18446744073709551615"},
        {"boolean true", 11, boolean(true), "True"},
        {"boolean false", 11, boolean(false), "False"},
        {"object", 13, object(), "<CIM Object>"},
        {"datetime", 101, text(L"20231231235959.000000+060"), "20231231235959.000000+060"},
        {"reference", 102, text(L"Win32_BIOS.Name=\"x\""), "Win32_BIOS.Name=\"x\""},
        {"char16", 103, i2(65), "<16-bit character>"},
        {"unknown type", 42, i4(1), ""},
        {"null string", 8, null(), "NULL"},
        {"null integer", 3, null(), "NULL"},
        {"null of an unknown type", 42, null(), "NULL"},
        {"int array", 3, i4Array({4, 7, 9}), "4|7|9"},
        {"one-element array", 19, i4Array({12}), "12"},
        {"empty int array", 3, i4Array({}), ""},
        {"string array", 8, textArray({L"a", L"b"}), "a|b"},
        {"string array of variants", 8, textArray({L"x", L"y", L"z"}, VT_VARIANT), "x|y|z"},
        {"uint16 array of variants", 18, textArray({L"1", L"2"}, VT_VARIANT), "1|2"},
        {"empty string array", 8, textArray({}), ""},
        {"object array", 13, textArray({L"a"}), "<CIM Object>"},
        {"char16 array", 103, i4Array({65, 66}), "<16-bit character>"},
        {"real array", 5, r8Array({1.5, 2.5}), kFails},
        {"empty real array", 5, r8Array({}), kFails},
        {"boolean array", 11, i4Array({1}), kFails},
        {"datetime array", 101, textArray({L"20230101000000.000000+000"}), kFails},
        {"integer that is no number", 3, text(L"abc"), kFails},
    };
    for (const auto& c : cases) {
        Value value;
        // The VARIANT is filled only here, inside the loop, so each row's BSTR or array lives
        // exactly as long as its Value.
        c.fill(value.v);
        if (c.expected == kFails) {
            EXPECT_THROW(WmiValueToText(value.v, c.cimType), EWmiError) << c.name;
        } else {
            EXPECT_EQ(WmiValueToText(value.v, c.cimType), c.expected) << c.name;
        }
    }
}

TEST(WmiFindColumn, ExactCaseSensitiveHeaderOrZero)
{
    // Row 0 is the header with "Instance" first, row 1 the first instance.
    const WmiTable table = {{"Instance", "Manufacturer", "Product"}, {"1", "Wine", "Wine Board"}};
    EXPECT_EQ(WmiFindColumn(table, "Manufacturer"), 1);
    EXPECT_EQ(WmiFindColumn(table, "Product"), 2);
    // The lookup is exact and case-sensitive, and 0 doubles as "not found", since column 0 is
    // never a property.
    EXPECT_EQ(WmiFindColumn(table, "product"), 0);
    EXPECT_EQ(WmiFindColumn(table, "Instance"), 0) << "column 0 is no property";
    EXPECT_EQ(WmiFindColumn(WmiTable{}, "Product"), 0);
    // Reads row 1 under the named column; an unknown name gives "".
    EXPECT_EQ(WmiFirstInstanceValue(table, "Product"), "Wine Board");
    EXPECT_EQ(WmiFirstInstanceValue(table, "Model"), "");
}

// Wine's WMI service in the test prefix, with COM on this thread.
class WineWmi : public ::testing::Test {
protected:
    ComApartment com_;
};

TEST_F(WineWmi, QueryTableHasAHeaderRowAndOneRowPerInstance)
{
    // -5 is no possible count, so the assertion below proves the call wrote it.
    int instances = -5;
    WmiTable table;
    const int properties =
        WmiQueryToTable("root\\CIMV2", "SELECT Manufacturer, Product FROM Win32_BaseBoard", instances, table);
    ASSERT_EQ(instances, 1);
    // The return value is the property count, here 2; the table is one header row plus one row per
    // instance, each with one leading cell more than there are properties.
    ASSERT_EQ(properties, 2);
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table[0].size(), 3u);
    EXPECT_EQ(table[0][0], "Instance");
    // Instance numbers in column 0 count from "1".
    EXPECT_EQ(table[1][0], "1");
    // No column order is assumed; each property is found by its header.
    const int manufacturer = WmiFindColumn(table, "Manufacturer");
    const int product = WmiFindColumn(table, "Product");
    ASSERT_GT(manufacturer, 0);
    ASSERT_GT(product, 0);
    EXPECT_FALSE(table[1][manufacturer].empty());
    EXPECT_FALSE(table[1][product].empty());
    // The table and the single-value query must agree on the one board instance.
    EXPECT_EQ(table[1][manufacturer], WmiQueryOneValue("SELECT Manufacturer FROM Win32_BaseBoard", "Manufacturer"));
}

TEST_F(WineWmi, ClassNameListsEveryPropertyOfTheInstances)
{
    int instances = 0;
    WmiTable table;
    // A bare class name instead of a SELECT lists every property of its instances.
    const int properties = WmiQueryToTable("root\\CIMV2", "Win32_DiskDrive", instances, table);
    ASSERT_GE(instances, 1);
    ASSERT_GT(properties, 2);
    EXPECT_EQ(table.size(), static_cast<size_t>(instances) + 1);
    // For example 2 disks with 20 properties would give 3 rows of 21 cells.
    EXPECT_EQ(table[0].size(), static_cast<size_t>(properties) + 1);
    EXPECT_GT(WmiFindColumn(table, "Model"), 0);
    EXPECT_GT(WmiFindColumn(table, "Index"), 0);
    // Properties named with a leading double underscore are left out of the header.
    EXPECT_EQ(WmiFindColumn(table, "__CLASS"), 0) << "system properties are not listed";
    EXPECT_EQ(WmiFirstInstanceValue(table, "Model"), "Wine Disk Drive");
}

TEST_F(WineWmi, FailuresGiveMinusOneAndNoTable)
{
    const struct {
        const char* nameSpace;
        const char* query;
    } cases[] = {
        // Lower-case select is not a query: it is taken as a class name.
        {"root\\CIMV2", "select Manufacturer from Win32_BaseBoard"},
        {"root\\NoSuchNamespace", "SELECT * FROM Win32_BIOS"},
    };
    for (const auto& c : cases) {
        int instances = 0;
        // The stale row shows that a failing query also clears the table.
        WmiTable table{{"stale"}};
        EXPECT_EQ(WmiQueryToTable(c.nameSpace, c.query, instances, table), -1) << c.query;
        EXPECT_EQ(instances, 0) << c.query;
        EXPECT_TRUE(table.empty()) << c.query;
    }
}

TEST_F(WineWmi, QueryWithoutInstancesGivesZero)
{
    int instances = 3;
    WmiTable table{{"stale"}};
    // A WHERE that matches nothing returns 0 and likewise clears the stale table.
    EXPECT_EQ(WmiQueryToTable("root\\CIMV2", "SELECT Model FROM Win32_DiskDrive WHERE DeviceId = \"nothing\"",
                              instances, table),
              0);
    EXPECT_EQ(instances, 0);
    EXPECT_TRUE(table.empty());
    // Wine lists an unknown class as empty.
    instances = 3;
    // The table is already empty from the call before, so only the counts are checked here.
    EXPECT_EQ(WmiQueryToTable("root\\CIMV2", "Win32_NoSuchClass", instances, table), 0);
    EXPECT_EQ(instances, 0);
}

TEST_F(WineWmi, OneValueOfTheSingleObject)
{
    // Index = 0 narrows the disks to one object, the only case that yields a value.
    EXPECT_EQ(WmiQueryOneValue("SELECT Model FROM Win32_DiskDrive WHERE Index = 0", "Model"), "Wine Disk Drive");
    EXPECT_EQ(WmiQueryOneValue("SELECT SMBIOSBIOSVersion FROM Win32_BIOS", "SMBIOSBIOSVersion"), "Wine");
    // Several objects, no object, an unknown property, an unknown class: empty.
    EXPECT_EQ(WmiQueryOneValue("SELECT Model FROM Win32_DiskDrive", "Model"), "");
    EXPECT_EQ(WmiQueryOneValue("SELECT Model FROM Win32_DiskDrive WHERE DeviceId = \"nothing\"", "Model"), "");
    EXPECT_EQ(WmiQueryOneValue("SELECT Manufacturer FROM Win32_BaseBoard", "NoSuchProperty"), "");
    EXPECT_EQ(WmiQueryOneValue("SELECT * FROM Win32_NoSuchClass", "Name"), "");
}

TEST_F(WineWmi, ProbesGiveWinesValues)
{
    const std::string board = GetMotherBoardText();
    // The board text is the manufacturer and the product joined by one blank.
    EXPECT_EQ(board, WmiQueryOneValue("SELECT Manufacturer FROM Win32_BaseBoard", "Manufacturer") + " " +
                         WmiQueryOneValue("SELECT Product FROM Win32_BaseBoard", "Product"));
    // Both parts empty would leave the lone blank; more than 2 characters needs at least two from
    // the parts.
    EXPECT_GT(board.size(), 2u) << board;
    // Every property of wine's Win32_BIOS converts; its version parts follow the name.
    EXPECT_TRUE(std::regex_match(GetBiosVersionText(), std::regex("Wine v[0-9]+\\.[0-9]+"))) << GetBiosVersionText();
    // The disk probes' query texts are checked natively; wine answers neither query.
}

TEST(WmiWithoutCom, ProbesAreEmptyAndSilent)
{
    // No apartment on this thread: every call fails, nothing leaves the probes.
    EXPECT_EQ(GetMotherBoardText(), "");
    // Any exception escaping a probe would fail the test, so the empty strings show each probe
    // absorbs the COM failure.
    EXPECT_EQ(GetBiosVersionText(), "");
    EXPECT_EQ(GetDiskModel(0), "");
    int instances = 0;
    WmiTable table;
    // The query itself reports the failure as -1 instead of throwing.
    EXPECT_EQ(WmiQueryToTable("root\\CIMV2", "Win32_BIOS", instances, table), -1);
}

} // namespace
