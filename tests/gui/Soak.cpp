/*
 * Runs one soak round against a running program and a local listening socket. cycle chains
 * refresh, a visit to every page, saving and viewing the report, the About box, a loopback port
 * test and a Ctrl+C copy, stopping at the first failure. Each step ends with answer, which times a
 * WM_NULL round trip to the main window and keeps the slowest one. fail records the reason in
 * problem_ and returns false, so steps return its result directly. LinuxProcessMemory reads /proc
 * through the Z: drive to find the program's Linux process and its anonymous resident memory.
 */
#include "tests/gui/Soak.h"

#include <fstream>
#include <sstream>

#include "about/AboutBox.h"
#include "app/ControlIds.h"
#include "notepad/NotepadIds.h"
#include "tests/gui/Input.h"

namespace gui {

namespace {

constexpr int kGeneralTab = 0;
constexpr int kTcpPortTab = 7;
// everyPage visits tabs 0 to kPages - 1.
constexpr int kPages = 9;
constexpr DWORD kStepTimeoutMs = 60000;

// Wine shows each process to Linux as its Windows command line, NUL-separated.
std::string linuxFileText(const std::string& path)
{
    // Read in binary so the NUL separators in cmdline survive. A file that cannot be opened yields
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares case-insensitively, as Windows paths do.
bool sameText(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Polls every 20 ms until condition holds. It returns false once more than timeoutMs has passed,
// and the condition is checked at least once even with a zero timeout.
template <typename Condition>
bool waitUntil(Condition condition, DWORD timeoutMs = kStepTimeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

} // namespace

// Takes the first numeric /proc entry whose command line, up to its first NUL, equals exePath_
// ignoring case. pid_ stays 0 when none matches.
bool LinuxProcessMemory::find()
{
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string name = entry.cFileName;
        // Skips entries that are not process ids, such as "self" or dot entries.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string command = linuxFileText("Z:\\proc\\" + name + "\\cmdline");
        if (sameText(command.substr(0, command.find('\0')), exePath_)) {
            pid_ = std::stoi(name);
            break;
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return pid_ != 0;
}

long long LinuxProcessMemory::rssAnonKb()
{
    // The process is looked up on first use only; -1 means it was not found or its status file has
    // no RssAnon line.
    if (!pid_ && !find()) return -1;
    std::istringstream status(linuxFileText("Z:\\proc\\" + std::to_string(pid_) + "\\status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::atoll(line.c_str() + 8);
    return -1;
}

Soak::Soak(ProgramUnderTest& program, std::string reportFile, const fixtures::LoopbackListener& listener)
    : program_(program), reportFile_(std::move(reportFile)), listener_(listener)
{
}

bool Soak::fail(const std::string& what)
{
    problem_ = what;
    return false;
}

bool Soak::answer()
{
    const DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    // A window thread stuck for 30 s makes the step fail instead of blocking the soak.
    if (!SendMessageTimeoutA(program_.main(), WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result))
        return fail("the window did not answer within 30 s");
    // slowest_ keeps the longest round trip of all steps in all rounds.
    slowest_ = std::max(slowest_, GetTickCount() - start);
    return true;
}

bool Soak::cycle() { return refresh() && everyPage() && reportInNotepad() && aboutBox() && portTest() && copyRow(); }

bool Soak::refresh()
{
    const int fills = program_.fillCount();
    program_.clickButton(ctl::bRefresh);
    // Waiting for one fill more than before, not a fixed count, lets refresh run in any round.
    if (!program_.waitForFillCount(fills + 1, kStepTimeoutMs)) return fail("Refresh did not end");
    return answer();
}

bool Soak::everyPage()
{
    for (int page = 0; page < kPages; ++page) {
        program_.clickTab(page);
        // Checked through currentTab, so a click the window ignored is caught.
        if (program_.currentTab() != page) return fail("page " + std::to_string(page) + " did not come up");
        if (!answer()) return false;
    }
    return true;
}

bool Soak::reportInNotepad()
{
    program_.command(ctl::SavetoFile1);
    const MessageBoxInfo dialog = program_.waitForMessageBox("Save As", kStepTimeoutMs);
    if (!dialog.window) return fail("no save dialog");
    // Read before the dialog is filled: only an existing file brings the replace question.
    const bool replacing = GetFileAttributesA(reportFile_.c_str()) != INVALID_FILE_ATTRIBUTES;
    fillFileDialog(dialog.window, reportFile_);
    if (replacing) {
        // The dialog asks before replacing the report of the round before.
        const MessageBoxInfo replace = waitForBoxOver(program_, dialog.window, 10000);
        if (!replace.window) return fail("no question before replacing the report");
        program_.answer(replace, IDYES);
    }
    const MessageBoxInfo view = program_.waitForMessageBox("Confirm", kStepTimeoutMs);
    if (!view.window || view.text.find("Do you wish to VIEW file ?") == std::string::npos)
        return fail("no question to view the report: " + view.text);
    program_.answer(view, IDYES);
    const HWND notepad = program_.waitForWindow(np::kWindowClass, "", kStepTimeoutMs);
    if (!notepad) return fail("the notepad did not open");
    PostMessageA(notepad, WM_CLOSE, 0, 0);
    if (!waitUntil([&] { return !IsWindow(notepad); })) return fail("the notepad did not close");
    return answer();
}

bool Soak::aboutBox()
{
    program_.command(ctl::About1);
    const HWND about = program_.waitForWindow(WININFO_ABOUT_CLASS, "", kStepTimeoutMs);
    if (!about) return fail("the About box did not open");
    PostMessageA(about, WM_CLOSE, 0, 0);
    // The About box may be hidden instead of destroyed, so either state counts as closed.
    if (!waitUntil([&] { return !IsWindow(about) || !IsWindowVisible(about); }))
        return fail("the About box did not close");
    return answer();
}

bool Soak::portTest()
{
    program_.clickTab(kTcpPortTab);
    const std::string host = "127.0.0.1", port = std::to_string(listener_.port());
    DWORD_PTR result = 0;
    // Only ever loopback.
    SendMessageTimeoutA(program_.control(ctl::eTCP_IP), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(host.c_str()),
                        SMTO_NORMAL, 10000, &result);
    SendMessageTimeoutA(program_.control(ctl::eTCP_Port), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(port.c_str()),
                        SMTO_NORMAL, 10000, &result);
    const auto ended = [&] {
        // The program keeps the count of finished port tests in a window property, whose value is
        // the count itself.
        return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(program_.main(), WININFO_TCP_TEST_COUNT_PROP)));
    };
    // Counting before the click avoids missing a test that ends quickly.
    const int before = ended();
    program_.clickButton(ctl::Button4);
    if (!waitUntil([&] { return ended() > before; })) return fail("the port test did not end");
    program_.sync();
    const auto rows = program_.rows(ctl::ListView_TCPInfo);
    // Passes only with exactly three rows and a second column of the third row that reads
    // "Opened".
    if (rows.size() != 3 || rows[2].size() < 2 || rows[2][1] != "Opened")
        return fail("the port test did not find the listener open");
    // Accepts the connection that the port test left waiting on the listener.
    listener_.acceptWaiting();
    return answer();
}

bool Soak::copyRow()
{
    program_.clickTab(kGeneralTab);
    program_.clickRow(ctl::ListView_WinInfo, 0);
    // The sequence number is taken before the keys, so any later clipboard write counts as a
    // change.
    const DWORD sequence = GetClipboardSequenceNumber();
    pressKeys(program_, {VK_CONTROL, 'C'});
    if (!waitForClipboardChange(sequence)) return fail("Ctrl+C copied nothing");
    return answer();
}

} // namespace gui
