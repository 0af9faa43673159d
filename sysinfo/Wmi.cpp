/*
 * Reads hardware identity from WMI through its COM interfaces and turns each property value into
 * text. A query goes through connect, then runQuery, which drains the enumerator into a vector of
 * objects, then readProperties or a single Get per object. WmiValueToText picks a conversion rule
 * from the CIM type and converts each scalar or array element through elementText. Every failed
 * HRESULT becomes an EWmiError through check, and the public routines catch it and answer with -1
 * or the empty text. COM must already be initialised on the calling thread, since connect starts
 * with CoCreateInstance.
 */
#include "sysinfo/Wmi.h"

#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>

#include <cstdio>
#include <utility>

#include "platform/CodePage.h"
#include "platform/ComText.h"
#include "platform/ComPtr.h"
#include "platform/FilePath.h"
#include "sysinfo/WmiTexts.h"

namespace {

constexpr const char* kNameSpace = "root\\CIMV2";
constexpr long kReturnImmediately = static_cast<long>(WBEM_FLAG_RETURN_IMMEDIATELY); // 16
// 17: the instances of exactly the class, not of its subclasses.
constexpr long kShallowInstances = kReturnImmediately | static_cast<long>(WBEM_FLAG_SHALLOW);

// Hands the pointer's empty slot to WMI calls that fill a typed T** out parameter, reinterpreting
// what put() gives to the type those signatures take.
template <typename T>
T** out(ComPtr<T>& pointer)
{
    return reinterpret_cast<T**>(pointer.put());
}

// Only failure codes throw. Success codes such as WBEM_S_FALSE or WBEM_S_NO_MORE_DATA pass, so
// callers can still tell them from WBEM_S_NO_ERROR. E_FAIL from Next, for example, throws "Next
// failed: 0x80004005".
void check(HRESULT result, const char* what)
{
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        throw EWmiError(std::string(what) + " failed: " + code);
    }
}

// Returns services bound to NameSpace; a failure to create the locator or to connect throws.
ComPtr<IWbemServices> connect(const std::string& nameSpace)
{
    ComPtr<IWbemLocator> locator;
    check(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWbemLocator), locator.put()),
          "WbemLocator");
    // The local machine, the caller's own credentials, no context.
    const Bstr space(nameSpace);
    ComPtr<IWbemServices> services;
    check(locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, out(services)),
          "ConnectServer");
    // Queries run as the caller (the service is another process on Windows).
    CoSetProxyBlanket(services.get(), RPC_C_AUTHN_DEFAULT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return services;
}

// Every object of a query ("SELECT ..." as WQL) or of exactly one class.
std::vector<ComPtr<IWbemClassObject>> runQuery(IWbemServices& services, const std::string& query, bool wql)
{
    ComPtr<IEnumWbemClassObject> found;
    const Bstr text(query);
    // Only the WQL branch needs a language name. The class branch passes the class name itself to
    // CreateInstanceEnum, with the shallow flag so that subclasses are left out.
    if (wql) {
        const Bstr language("WQL");
        check(services.ExecQuery(language.get(), text.get(), kReturnImmediately, nullptr, out(found)), "ExecQuery");
    } else {
        check(services.CreateInstanceEnum(text.get(), kShallowInstances, nullptr, out(found)), "InstancesOf");
    }
    std::vector<ComPtr<IWbemClassObject>> objects;
    // Pulls one object at a time and waits as long as it takes. WBEM_S_FALSE with nothing returned
    // marks the end, while a failed Next throws before the break is reached.
    for (;;) {
        ComPtr<IWbemClassObject> object;
        ULONG returned = 0;
        const HRESULT result = found->Next(static_cast<long>(WBEM_INFINITE), 1, out(object), &returned);
        check(result, "Next");
        if (result != WBEM_S_NO_ERROR || returned != 1) break;
        objects.push_back(std::move(object));
    }
    return objects;
}

// One property of one object: its name and its value already converted to text.
struct PropertyText {
    std::string name;
    std::string text;
};

// The object's own properties (no system ones) in the order it lists them.
std::vector<PropertyText> readProperties(IWbemClassObject& object)
{
    // BeginEnumeration, Next and EndEnumeration work as a sequence on the same object. The
    // non-system flag leaves out the double-underscore system properties such as __PATH.
    check(object.BeginEnumeration(WBEM_FLAG_NONSYSTEM_ONLY), "BeginEnumeration");
    std::vector<PropertyText> properties;
    for (;;) {
        Bstr name;
        Variant value;
        CIMTYPE type = 0;
        const HRESULT result = object.Next(0, name.receive(), value.get(), &type, nullptr);
        check(result, "property Next");
        // Next reports the end with WBEM_S_NO_MORE_DATA, a success code, so it passes check and
        // stops the loop here.
        if (result != WBEM_S_NO_ERROR) break;
        // The array flag is stripped so the rule is chosen by the element type; whether the value
        // is an array is read later from the VARIANT itself.
        properties.push_back({name.text(), WmiValueToText(*value, type & ~CIM_FLAG_ARRAY)});
    }
    object.EndEnumeration();
    return properties;
}

// Converts one scalar by coercing a copy to the rule's VARIANT type. A value outside the target's
// range, such as a number beyond 32 bits under the Integer rule, makes VariantChangeType fail, and
// check throws. Rules without a case here give the empty text.
std::string elementText(const VARIANT& element, CimConversion rule)
{
    Variant converted; // cleared also when a conversion throws
    std::string text;
    switch (rule) {
    case CimConversion::Integer:
        check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&element), 0, VT_I4), "conversion to an integer");
        text = std::to_string((*converted).lVal);
        break;
    case CimConversion::Real:
        check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&element), 0, VT_R8), "conversion to a real");
        text = WmiRealText((*converted).dblVal);
        break;
    case CimConversion::Boolean:
        check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&element), 0, VT_BOOL),
              "conversion to a boolean");
        // Any nonzero VARIANT_BOOL counts as true.
        text = (*converted).boolVal ? "True" : "False";
        break;
    case CimConversion::Text:
        check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&element), 0, VT_BSTR), "conversion to a text");
        // The length comes from SysStringLen, so a text with embedded null characters reaches
        // FromWide whole.
        text = FromWide(std::wstring((*converted).bstrVal, SysStringLen((*converted).bstrVal)));
        break;
    default: break;
    }
    return text;
}

// Reads a one-dimensional SAFEARRAY element by element from index 0 to its upper bound and
// converts each element with the same rule. A by-reference VARIANT is followed one step. A null
// array gives no texts, which JoinWmiArray turns into the empty text.
std::vector<std::string> arrayTexts(const VARIANT& value, CimConversion rule)
{
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array) return {};
    if (SafeArrayGetDim(array) != 1) throw EWmiError("array of more than one dimension");
    LONG upper = -1;
    check(SafeArrayGetUBound(array, 1, &upper), "array bound");
    const VARTYPE elementType = value.vt & VT_TYPEMASK;
    std::vector<std::string> texts;
    for (LONG i = 0; i <= upper; ++i) {
        Variant element;
        // VARIANT elements arrive whole with their own tag; raw elements need the tag set after
        // the copy, as the other branch does.
        if (elementType == VT_VARIANT) {
            check(SafeArrayGetElement(array, &i, element.get()), "array element");
        } else {
            // Every other element type fits the VARIANT's value union.
            check(SafeArrayGetElement(array, &i, &element.get()->llVal), "array element");
            element.get()->vt = elementType;
        }
        texts.push_back(elementText(*element, rule));
    }
    return texts;
}

} // namespace

// The null check comes before the rule lookup, so a null value gives "NULL" even for a type whose
// rule is Fails, such as an array of reals. The fixed-text rules answer without reading the value.
std::string WmiValueToText(const VARIANT& value, long cimType)
{
    if (value.vt == VT_NULL) return "NULL";
    const bool isArray = (value.vt & VT_ARRAY) != 0;
    const CimConversion rule = CimConversionOf(static_cast<int>(cimType), isArray);
    switch (rule) {
    case CimConversion::Fails: throw EWmiError("a WMI value without a text");
    case CimConversion::Object: return "<CIM Object>";
    case CimConversion::Char16: return "<16-bit character>";
    case CimConversion::Empty: return {};
    default: break;
    }
    // An array holding "a" and "b" becomes "a|b".
    if (isArray) return JoinWmiArray(arrayTexts(value, rule));
    return elementText(value, rule);
}

// Both outputs are reset first. instanceCount is set as soon as the query has run, before any
// property is read.
int WmiQueryToTable(const std::string& nameSpace, const std::string& query, int& instanceCount, WmiTable& table)
{
    instanceCount = 0;
    table.clear();
    int result = 0;
    try {
        const ComPtr<IWbemServices> services = connect(nameSpace);
        // The WQL test is a case-sensitive prefix match. "SELECT Manufacturer ..." runs as WQL,
        // while "Win32_BIOS" or a lower-case "select ..." is taken as a class name.
        const auto objects = runQuery(*services.get(), query, query.rfind("SELECT", 0) == 0);
        instanceCount = static_cast<int>(objects.size());
        // No instances give 0 and leave the table empty.
        if (objects.empty()) return 0;
        for (size_t k = 1; k <= objects.size(); ++k) {
            const std::vector<PropertyText> properties = readProperties(*objects[k - 1].get());
            // Counts every property of this instance, including any beyond the header's width.
            result = static_cast<int>(properties.size());
            if (k == 1) {
                // Sized once from the first instance: one header row plus a row per instance, and
                // one column per property plus the number column. Two instances of 3 properties
                // give 3 rows of 4 texts.
                table.assign(objects.size() + 1, std::vector<std::string>(properties.size() + 1));
                table[0][0] = "Instance";
            }
            table[k][0] = std::to_string(k);
            // Every instance shares the first one's header; what is wider is not stored.
            for (size_t f = 1; f <= properties.size() && f < table[0].size(); ++f) {
                if (k == 1) table[0][f] = properties[f - 1].name;
                table[k][f] = properties[f - 1].text;
            }
        }
    } catch (const std::exception&) {
        // The caller hears of it by -1: a machine without WMI leaves its rows
        // empty rather than stopping the fill with a box.
        return -1;
    }
    return result;
}

// Always queries root\CIMV2 as WQL and reads one named property with Get. A property the object
// lacks makes Get fail, and that is swallowed like any other failure.
std::string WmiQueryOneValue(const std::string& query, const std::string& property)
{
    std::string result;
    try {
        const ComPtr<IWbemServices> services = connect(kNameSpace);
        const auto objects = runQuery(*services.get(), query, true);
        // Zero or several matches both give the empty text, so the query must pin down one object,
        // as the disk queries do by device path.
        if (objects.size() != 1) return result;
        const Bstr name(property);
        Variant value;
        CIMTYPE type = 0;
        check(objects[0]->Get(name.get(), 0, value.get(), &type, nullptr), "Get");
        result = WmiValueToText(*value, type & ~CIM_FLAG_ARRAY);
    } catch (const std::exception&) {
        // A probe is silent: the General row shows what was read (or nothing),
        // as on a machine whose WMI service is stopped.
    }
    return result;
}

// Column 0 holds the instance numbers, so the search starts at 1 and 0 can mean "not found".
int WmiFindColumn(const WmiTable& table, const std::string& property)
{
    if (table.empty()) return 0;
    for (size_t column = 1; column < table[0].size(); ++column) {
        if (table[0][column] == property) return static_cast<int>(column);
    }
    return 0;
}

std::string WmiFirstInstanceValue(const WmiTable& table, const std::string& property)
{
    const int column = WmiFindColumn(table, property);
    // Needs the header row and at least one instance row.
    if (column == 0 || table.size() < 2) return {};
    return table[1][static_cast<size_t>(column)];
}

std::string GetMotherBoardText()
{
    int instances = 0;
    WmiTable table;
    const int properties =
        WmiQueryToTable(kNameSpace, "SELECT Manufacturer, Product FROM Win32_BaseBoard", instances, table);
    // Both properties must come back from a single baseboard instance; several boards or a failed
    // query give the empty text.
    if (instances != 1 || properties < 2) return {};
    return WmiFirstInstanceValue(table, "Manufacturer") + " " + WmiFirstInstanceValue(table, "Product");
}

std::string GetBiosVersionText()
{
    int instances = 0;
    WmiTable table;
    // Given as a class name, so every non-system property of Win32_BIOS is read and the three
    // needed ones are found by header. A missing column yields the empty text in its place:
    // without SMBIOSMinorVersion the result reads "X v3.".
    const int properties = WmiQueryToTable(kNameSpace, "Win32_BIOS", instances, table);
    if (instances != 1 || properties < 2) return {};
    return WmiFirstInstanceValue(table, "SMBIOSBIOSVersion") + " v" +
           WmiFirstInstanceValue(table, "SMBIOSMajorVersion") + "." +
           WmiFirstInstanceValue(table, "SMBIOSMinorVersion");
}

// Empty unless exactly one drive matches the device path that DiskModelQuery builds.
std::string GetDiskModel(int number) { return WmiQueryOneValue(DiskModelQuery(number), "Model"); }

std::string GetDiskSerialNumber(int number) { return WmiQueryOneValue(DiskSerialQuery(number), "SerialNumber"); }
