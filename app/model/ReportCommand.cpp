/*
 * RunCommandLine acts on parsed options without a window. Usage goes to standard output and gives
 * exit code 0. Invalid options print one line to the error stream and give 2. Report runs
 * RunReportCommand, which gives 0 or 1. RunReportCommand collects the sections, builds the text or
 * JSON report, and saves it, turning any exception into one console line.
 */
#include "app/model/ReportCommand.h"

#include <windows.h>

#include <exception>

#include "app/model/Release.h"
#include "app/model/ReportJsonFile.h"
#include "app/model/ReportSections.h"
#include "platform/FullPath.h"
#include "platform/ParentConsole.h"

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
    // With no line break, npos keeps the whole text. An empty text, or one that starts with a
    // break, gives "Unexpected error".
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    return line.empty() ? "Unexpected error" : line;
}

} // namespace

int RunReportCommand(const std::string& fileName, const InventoryCollectors& collectors, ReportFormat format)
{
    // Nobody is there to answer the system's own error boxes (a drive not ready).
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    // The full path is worked out once. It is used both to save and, in the text report, as the
    // path written inside it.
    const std::string path = FullPathName(fileName);
    std::string reason;
    // Declared outside the try, so errors gathered before a throw are still there for the message
    // below.
    CollectedReport report;
    try {
        CollectReportSections(collectors, report);
        SaveReportFile(path, format == ReportFormat::Json
                                 ? ReportJsonText(report.sections, report.errors)
                                 : BuildReportText(MainWindowCaption(), path, LocalDateTime(), report.sections));
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "Unexpected error";
    }
    SetErrorMode(previousMode);
    if (reason.empty()) return 0;
    // An error met on the way usually says why the run failed.
    if (!report.errors.empty() && reason.rfind("Cannot create file", 0) != 0)
        reason += " (" + oneLine(report.errors.front()) + ")";
    WriteConsoleLine(ConsoleStream::Error, "WinInfo: " + oneLine(reason));
    return 1;
}

int RunCommandLine(const ProgramOptions& options)
{
    switch (options.mode) {
    case ProgramOptions::Mode::Usage: WriteConsoleLine(ConsoleStream::Output, kUsageText); return 0;
    case ProgramOptions::Mode::Report:
        return RunReportCommand(options.reportPath, InventoryCollectors::Default(), options.format);
    case ProgramOptions::Mode::Invalid:
        WriteConsoleLine(ConsoleStream::Error,
                         "WinInfo: " + oneLine(options.error) + " (WinInfo.exe /? shows the usage)");
        return 2;
    // The window is run by WinMain. Here, as after the switch, the result is 0.
    case ProgramOptions::Mode::Window: break;
    }
    return 0;
}
