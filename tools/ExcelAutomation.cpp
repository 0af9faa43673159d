/*
 * Starts the automation server registered under the ProgID Excel.Application, has it open the
 * given workbook and reads back its Version property as text, turning every failed step into an
 * error class and a message. All calls go through invoke, which resolves a member name, passes the
 * arguments and maps a failure either to system error text or to the exception description the
 * server supplies. QuitGuard asks the started application to quit on every return after creation.
 * On success ReadExcelVersion quits explicitly, so that a failing Quit is reported too.
 */
#include "tools/ExcelAutomation.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/ComText.h"
#include "platform/SystemError.h"

namespace {

// These names reach the caller as ExcelVersionResult::errorClass: the first for failed HRESULTs,
// the second when the server raises an exception with a description.
constexpr char kSysErrorClass[] = "EOleSysError";
constexpr char kExceptionClass[] = "EOleException";

// A failed automation step: the error's kind and message.
struct AutomationError {
    std::string errorClass;
    std::string message;
};

AutomationError sysError(HRESULT result)
{
    // When the system has no text for the code, the message is "OLE error" followed by the code as
    // eight uppercase hex digits.
    std::string message = SystemMessageText(static_cast<DWORD>(result));
    if (message.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, "OLE error %08lX", static_cast<unsigned long>(result));
        message = code;
    }
    return {kSysErrorClass, message};
}

// Calls Name on Object (a property get or put, or a method) with Arguments in
// their order. Fills Error and returns false on failure.
bool invoke(IDispatch* object, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments, VARIANT* result,
            AutomationError& error)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // The name is resolved again on every call; nothing is cached between steps.
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        error = sysError(hr);
        return false;
    }
    // Automation takes the arguments last to first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{};
    parameters.cArgs = static_cast<UINT>(reversed.size());
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    // A property put needs exactly one named argument, DISPID_PROPERTYPUT; namedPut is declared
    // outside the if because Invoke reads it through the pointer.
    DISPID namedPut = DISPID_PROPERTYPUT;
    if (kind == DISPATCH_PROPERTYPUT) {
        parameters.cNamedArgs = 1;
        parameters.rgdispidNamedArgs = &namedPut;
    }
    EXCEPINFO exception{};
    UINT badArgument = 0;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, &exception, &badArgument);
    if (hr == DISP_E_EXCEPTION) {
        // The deferred fill-in must run before any EXCEPINFO field is read, or the strings may
        // still be empty.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        // All three strings are handed to Bstr objects; only the description becomes the message.
        const Bstr source(exception.bstrSource), description(exception.bstrDescription),
            helpFile(exception.bstrHelpFile);
        error = {kExceptionClass, description.text()};
        // An empty description falls back to system text for scode, or for hr when scode is zero.
        if (error.message.empty()) error = sysError(exception.scode != 0 ? exception.scode : hr);
        return false;
    }
    if (FAILED(hr)) {
        error = sysError(hr);
        return false;
    }
    return true;
}

bool putFalse(IDispatch* object, const wchar_t* name, AutomationError& error)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_FALSE;
    return invoke(object, name, DISPATCH_PROPERTYPUT, {value}, nullptr, error);
}

// Asks a started program to quit unless it was asked already, whatever happens before.
class QuitGuard {
public:
    // Not owning: the ComPtr in ReadExcelVersion holds the reference, and since the guard is
    // declared after it, the guard is destroyed first and calls Quit while the pointer is still
    // valid.
    explicit QuitGuard(IDispatch* application) : application_(application) {}
    QuitGuard(const QuitGuard&) = delete;
    QuitGuard& operator=(const QuitGuard&) = delete;
    ~QuitGuard()
    {
        if (!application_) return;
        AutomationError ignored;
        (void)invoke(application_, L"Quit", DISPATCH_METHOD, {}, nullptr, ignored);
    }
    bool quit(AutomationError& error)
    {
        // The pointer is cleared before Quit, so the destructor does nothing afterwards even when
        // this Quit fails.
        IDispatch* application = std::exchange(application_, nullptr);
        return invoke(application, L"Quit", DISPATCH_METHOD, {}, nullptr, error);
    }

private:
    IDispatch* application_;
};

} // namespace

ExcelVersionResult ReadExcelVersion(const std::string& file)
{
    ExcelVersionResult outcome;
    // Declared first, so it outlives every COM object below and is destroyed last.
    ComApartment apartment;
    AutomationError error;
    // Copies the current error into the result; ok stays false.
    const auto failed = [&] {
        outcome.errorClass = error.errorClass;
        outcome.errorMessage = error.message;
        return outcome;
    };

    CLSID classId{};
    HRESULT hr = CLSIDFromProgID(L"Excel.Application", &classId);
    if (FAILED(hr)) {
        error = sysError(hr);
        return failed();
    }
    ComPtr<IDispatch> application;
    hr = CoCreateInstance(classId, nullptr, CLSCTX_SERVER, IID_IDispatch, application.put());
    if (FAILED(hr)) {
        error = sysError(hr);
        return failed();
    }
    QuitGuard quit(application.get());
    // Short-circuits: the first failing put ends the run, and the guard still asks the application
    // to quit.
    if (!putFalse(application.get(), L"DisplayAlerts", error) || !putFalse(application.get(), L"Visible", error) ||
        !putFalse(application.get(), L"UserControl", error))
        return failed();

    Variant workbooks;
    if (!invoke(application.get(), L"Workbooks", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, workbooks.get(), error))
        return failed();
    // A successful call must still yield a non-null dispatch pointer; anything else is reported as
    // a type mismatch.
    if ((*workbooks).vt != VT_DISPATCH || !(*workbooks).pdispVal) {
        error = sysError(DISP_E_TYPEMISMATCH);
        return failed();
    }
    {
        const std::wstring wideFile = ToWide(file);
        Variant name;
        name.get()->vt = VT_BSTR;
        name.get()->bstrVal = SysAllocStringLen(wideFile.data(), static_cast<UINT>(wideFile.size()));
        Variant opened;
        if (!invoke((*workbooks).pdispVal, L"Open", DISPATCH_METHOD, {*name}, opened.get(), error)) return failed();
    }

    Variant version;
    if (!invoke(application.get(), L"Version", DISPATCH_PROPERTYGET, {}, version.get(), error)) return failed();
    // Converted in place, so a version returned as a number still ends up as a BSTR.
    hr = VariantChangeType(version.get(), version.get(), 0, VT_BSTR);
    if (FAILED(hr)) {
        error = sysError(hr);
        return failed();
    }
    // An explicit quit, so that its failure turns the whole result into a failure.
    if (!quit.quit(error)) return failed();
    outcome.ok = true;
    // The length comes from SysStringLen, so the conversion does not stop at an embedded null.
    outcome.version = FromWide(std::wstring_view((*version).bstrVal, SysStringLen((*version).bstrVal)));
    return outcome;
}
