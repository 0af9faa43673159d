#include "app/ReportCommand.h"

#include <windows.h>

#include <exception>
#include <mutex>

#include "app/ReportFile.h"
#include "app/ReportJsonFile.h"
#include "platform/FullPath.h"
#include "platform/ParentConsole.h"
#include "tools/MessageDlg.h"

const char* const kUsageText = "Usage: WinInfo.exe [/report FILE [/format:text|json] | /?]\r\n"
                               "  (no argument)  open the window\r\n"
                               "  /report FILE   write the report of this machine to FILE and exit\r\n"
                               "                 (exit code 0 when written, 1 with the reason when not)\r\n"
                               "  /format:text   the report as text to read (the default)\r\n"
                               "  /format:json   the report as JSON (UTF-8) for programs\r\n"
                               "  /?             show this text";

namespace {

// The first line of a message: the reason must stay on one line.
std::string oneLine(const std::string& text)
{
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    return line.empty() ? "Unexpected error" : line;
}

} // namespace

int RunReportCommand(const std::string& fileName, const Collectors& collectors, ReportFormat format)
{
    // Nobody is there to answer: boxes get their safe answer, system error boxes none at all.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    std::string firstError;
    std::mutex firstErrorMutex; // the collectors run on several threads
    ScopedMessageResponder unattended([&](const MessageRequest& box) {
        const std::lock_guard lock(firstErrorMutex);
        if ((box.style & MB_ICONMASK) == MB_ICONERROR && firstError.empty()) firstError = box.text;
        switch (box.style & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        default: return IDCANCEL;
        }
    });
    const std::string path = FullPathName(fileName);
    std::string reason;
    try {
        const std::vector<ReportSection> sections = CollectReportSections(collectors);
        SaveReportFile(path, format == ReportFormat::Json
                                 ? ReportJsonText(sections)
                                 : BuildReportText(MainWindowCaption(), path, LocalDateTime(), sections));
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "Unexpected error";
    }
    SetErrorMode(previousMode);
    if (reason.empty()) return 0;
    // An error box shown on the way usually says why the run failed.
    if (!firstError.empty() && reason.rfind("Cannot create file", 0) != 0) reason += " (" + oneLine(firstError) + ")";
    WriteConsoleLine(ConsoleStream::Error, "WinInfo: " + oneLine(reason));
    return 1;
}

int RunCommandLine(const ProgramOptions& options)
{
    switch (options.mode) {
    case ProgramOptions::Mode::Usage: WriteConsoleLine(ConsoleStream::Output, kUsageText); return 0;
    case ProgramOptions::Mode::Report:
        return RunReportCommand(options.reportPath, Collectors::Default(), options.format);
    case ProgramOptions::Mode::Invalid:
        WriteConsoleLine(ConsoleStream::Error,
                         "WinInfo: " + oneLine(options.error) + " (WinInfo.exe /? shows the usage)");
        return 2;
    case ProgramOptions::Mode::Window: break;
    }
    return 0;
}
