// A stand-in ZipDll.dll for the component's tests: it reports the version it was
// built with and answers ZipDllExec with a fixed series of callbacks.
#include "ziplibs/ZipDllApi.h"

#include <cstring>

namespace {
int send(const zipdll::AddCommand* command, int code, int number, const char* text)
{
    zipdll::CallbackRecord record{};
    record.caller = command->caller;
    record.code = code;
    record.number = number;
    std::strncpy(record.text, text, sizeof record.text - 1);
    return command->callback(&record);
}
} // namespace

extern "C" int ZIPDLL_CALL GetZipDllVersion() { return FAKE_VERSION; }

extern "C" int ZIPDLL_CALL ZipDllExec(zipdll::AddCommand* command)
{
    const struct {
        int code;
        int number;
        const char* text;
    } script[] = {
        {zipdll::kBatchStart, 1000, ""},
        {zipdll::kBatchFileCount, 2, ""},
        {zipdll::kFileBegin, 600, "first.txt"},
        {zipdll::kProgress, 600, ""},
        {zipdll::kMessage, zipdll::kWarning, "just so you know"},
        {zipdll::kFileBegin, 400, "second.txt"},
        {zipdll::kProgress, 400, ""},
        {zipdll::kMessage, zipdll::kErrorData, "something broke"},
        {zipdll::kEndBatch, 2, ""},
    };
    for (const auto& step : script)
        if (send(command, step.code, step.number, step.text) == zipdll::kStop) return 0;
    return 0;
}
