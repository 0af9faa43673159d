// A small automation server the tests register as "Excel.Application": an
// application object with DisplayAlerts, Visible, UserControl, Workbooks (whose
// Open fails for a file name containing "broken"), Version and Quit. Every call
// is appended to the log file named first on its command line. Like the real
// program it stays running after its last client lets go unless it was asked
// to quit (or two minutes pass).
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// {6B1C8E52-3D4A-4F0E-9A57-1D2E3F405162}
const CLSID kClassId = {0x6b1c8e52, 0x3d4a, 0x4f0e, {0x9a, 0x57, 0x1d, 0x2e, 0x3f, 0x40, 0x51, 0x62}};

// Path of the call log, taken from the first command-line argument; if it stays empty, the server
// exits at once with 2.
std::string g_log;
// Set by Quit; the process ends on it only once the last object has been released.
bool g_quit = false;
// Count of live Dispatch objects, application and Workbooks alike; when it reaches zero, Released
// is logged.
LONG g_objects = 0;

// Opens, appends and closes for every line, so the file is complete on disk whenever the test
// reads it; binary mode keeps the explicit CRLF as written.
void logLine(const std::string& line)
{
    if (FILE* file = std::fopen(g_log.c_str(), "ab")) {
        std::fprintf(file, "%s\r\n", line.c_str());
        std::fclose(file);
    }
}

// Converts to the ANSI code page. The first call returns a size that includes the terminator, and
// the final resize drops it; null input or a failed conversion gives an empty string.
std::string narrow(const wchar_t* text)
{
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size > 0 ? size : 1), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(std::strlen(result.c_str()));
    return result;
}

// Runs after each Dispatch is deleted. If Quit was called, the last release posts WM_QUIT and ends
// WinMain's loop; otherwise the server keeps running until the timer fires.
void objectGone()
{
    if (--g_objects == 0) {
        logLine("Released");
        if (g_quit) PostQuitMessage(0);
    }
}

// Ids start at 1 and follow in order, so DisplayAlerts, Visible and UserControl are 1 to 3, the
// indices Invoke uses into its name table.
enum Member : DISPID { DisplayAlerts = 1, Visible, UserControl, Workbooks, Open, Version, Quit };

// Serves both the application object (workbooks false) and the Workbooks collection (true); each
// instance counts in g_objects from construction until its last Release.
class Dispatch : public IDispatch {
public:
    explicit Dispatch(bool workbooks) : workbooks_(workbooks) { ++g_objects; }
    virtual ~Dispatch() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
            objectGone();
        }
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Case-insensitive lookup filtered by onWorkbooks: the application object resolves every
    // member except Open, and the Workbooks object resolves only Open. An unknown name gets
    // DISPID_UNKNOWN and makes the call return DISP_E_UNKNOWNNAME, while the known ids are still
    // filled in.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        static const struct {
            const wchar_t* name;
            DISPID id;
            bool onWorkbooks;
        } kMembers[] = {{L"DisplayAlerts", DisplayAlerts, false},
                        {L"Visible", Visible, false},
                        {L"UserControl", UserControl, false},
                        {L"Workbooks", Workbooks, false},
                        {L"Version", Version, false},
                        {L"Quit", Quit, false},
                        {L"Open", Open, true}};
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (const auto& member : kMembers)
                if (member.onWorkbooks == workbooks_ && _wcsicmp(member.name, names[i]) == 0) ids[i] = member.id;
            if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        // Only the three switches accept a property put; reading any of them fails with
        // DISP_E_MEMBERNOTFOUND.
        const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
        switch (id) {
        case DisplayAlerts:
        case Visible:
        case UserControl: {
            if (!put || parameters->cArgs != 1) return DISP_E_MEMBERNOTFOUND;
            VARIANT value;
            VariantInit(&value);
            // Any argument convertible to VT_BOOL is accepted; for example, Visible set to 1 is
            // logged as "Visible=true".
            if (FAILED(VariantChangeType(&value, &parameters->rgvarg[0], 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
            const char* names[] = {"", "DisplayAlerts", "Visible", "UserControl"};
            logLine(std::string(names[id]) + "=" + (value.boolVal ? "true" : "false"));
            return S_OK;
        }
        case Workbooks:
            logLine("Workbooks");
            if (!result) return E_INVALIDARG;
            result->vt = VT_DISPATCH;
            // A fresh collection object on every call, starting with one reference that the
            // caller's result now owns.
            result->pdispVal = new Dispatch(true);
            return S_OK;
        case Open: {
            // DISPPARAMS holds arguments in reverse order, so Open's first argument, the file
            // name, is the last entry; with two arguments it is rgvarg[1].
            if (parameters->cArgs < 1 || parameters->rgvarg[parameters->cArgs - 1].vt != VT_BSTR)
                return DISP_E_TYPEMISMATCH;
            const std::string file = narrow(parameters->rgvarg[parameters->cArgs - 1].bstrVal);
            logLine("Open " + file);
            // A name such as C:\data\broken.xlsx is logged as opened and then fails with
            // DISP_E_EXCEPTION, with source and description filled in when the caller passed an
            // EXCEPINFO.
            if (file.find("broken") != std::string::npos) {
                if (exception) {
                    *exception = EXCEPINFO{};
                    exception->bstrSource = SysAllocString(L"Fake Excel");
                    exception->bstrDescription = SysAllocString(L"The workbook cannot be opened");
                    exception->scode = E_FAIL;
                }
                return DISP_E_EXCEPTION;
            }
            if (result) VariantInit(result);
            return S_OK;
        }
        case Version:
            logLine("Version");
            if (!result) return E_INVALIDARG;
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(L"16.0");
            return S_OK;
        case Quit:
            logLine("Quit");
            // Quit does not end the process by itself; objectGone does that once the last object
            // is released.
            g_quit = true;
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    bool workbooks_;
    LONG references_ = 1;
};

// Lives on WinMain's stack for the whole run, so its reference counting does nothing and it is
// never deleted.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (outer) return CLASS_E_NOAGGREGATION;
        logLine("Created");
        auto* application = new Dispatch(false);
        // The new object starts with one reference; QueryInterface adds the caller's, and Release
        // drops the starting one, leaving the caller as sole owner. If the interface is refused,
        // that Release deletes the object instead.
        const HRESULT result = application->QueryInterface(iid, out);
        application->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // A first argument starting with - or /, such as a switch the COM launcher appends, is not
    // taken as the log path.
    if (arguments && count > 1 && arguments[1][0] != L'-' && arguments[1][0] != L'/') g_log = narrow(arguments[1]);
    LocalFree(arguments);
    if (g_log.empty()) return 2;
    logLine("Started");

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Factory factory;
    DWORD cookie = 0;
    // REGCLS_SINGLEUSE lets this class object serve only one activation, so each new client starts
    // another server process; if registration fails, the server exits with 3.
    if (FAILED(CoRegisterClassObject(kClassId, &factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie))) return 3;
    // A thread timer with no window posts WM_TIMER to this queue after 120000 ms, which breaks the
    // loop even if Quit was never called.
    SetTimer(nullptr, 0, 120000, nullptr);
    MSG msg;
    // The loop also dispatches the messages that carry incoming COM calls into this apartment; it
    // ends on WM_QUIT from objectGone or on the timer.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageA(&msg);
    }
    CoRevokeClassObject(cookie);
    CoUninitialize();
    logLine("Ended");
    return 0;
}
