// The notepad as its user meets it: opened by a small host program the way the
// report opens it, driven from this process through its real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/NotepadGui.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using namespace fixtures;
using namespace notepadgui;

namespace {

// The top-level windows of a process, described for a failure message.
struct WindowList {
    // Id of the process whose top-level windows are listed.
    DWORD process;
    // One line per window, appended by listWindow.
    std::string text;
};

// EnumWindows callback that skips windows of other processes and always returns TRUE, so the
// enumeration runs to the end; each line holds the class, the quoted caption, the text of the
// child with dialog id 0xFFFF if there is one, and "visible".
BOOL CALLBACK listWindow(HWND window, LPARAM param)
{
    auto* list = reinterpret_cast<WindowList*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != list->process) return TRUE;
    char cls[64] = {}, caption[256] = {}, message[512] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, caption, sizeof caption);
    if (HWND label = GetDlgItem(window, 0xFFFF)) GetWindowTextA(label, message, sizeof message);
    list->text +=
        std::string(cls) + " \"" + caption + "\" " + message + (IsWindowVisible(window) ? " visible" : "") + "\n";
    return TRUE;
}

TEST_F(NotepadGui, OpensTheFileSearchesEditsAndSaves)
{
    const std::string path = folder_ / "REPORT.TXT";
    WriteTextFile(path, "alpha\r\nbeta gamma\r\nbeta\r\n");
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    settle(program);
    // rfind with position 0 is a starts-with test: the caption is the path followed by " ( Date:
    // ".
    EXPECT_EQ(program.text(program.main()).rfind(path + " ( Date: ", 0), 0u) << program.text(program.main());
    EXPECT_EQ(program.text(memo(program)), "alpha\r\nbeta gamma\r\nbeta\r\n");
    RECT bounds;
    GetWindowRect(program.main(), &bounds);
    // The outer window, frame included, must be 630 by 454.
    EXPECT_EQ(bounds.right - bounds.left, 630);
    EXPECT_EQ(bounds.bottom - bounds.top, 454);
    HWND host = hostWindow(program);
    ASSERT_TRUE(host);
    // The host stays disabled while the notepad is open, so the notepad is modal over it.
    EXPECT_FALSE(IsWindowEnabled(host)) << "the window under the notepad waits for it";
    EXPECT_FALSE(IsWindowVisible(program.control(np::PanelReadOnly)));
    EXPECT_EQ(program.text(program.control(np::Button1)), "Search");

    search(program, "gamma");
    EXPECT_EQ(selection(program), (std::pair<DWORD, DWORD>{12, 17}));
    EXPECT_EQ(program.text(program.control(np::PanelRow)), "2");
    EXPECT_EQ(program.text(program.control(np::PanelCol)), "11");
    search(program, "beta");
    // The search starts after the last match at 17, skips the "beta" at 7, and finds the one at 19
    // after the CRLF at 17 and 18.
    EXPECT_EQ(selection(program), (std::pair<DWORD, DWORD>{19, 23})) << "the search goes on after the last match";
    search(program, "delta");
    EXPECT_EQ(selection(program), (std::pair<DWORD, DWORD>{19, 23})) << "not found: the selection stays";
    program.screenshot("notepad");

    // Four characters typed at the start put the caret at offset 4, which the column panel shows
    // as 5.
    typeAtStart(program, "New ");
    EXPECT_TRUE(modified(program));
    EXPECT_EQ(program.text(program.control(np::PanelCol)), "5");
    // commandNow returns only after Save is handled, so the file can be read right away.
    commandNow(program, np::Opt_Save);
    EXPECT_EQ(ReadTextFile(path), "New alpha\r\nbeta gamma\r\nbeta\r\n");
    // Saving clears the edit control's modified flag.
    EXPECT_FALSE(modified(program));

    EXPECT_EQ(program.close(), 0) << "nothing unsaved: the window closes without a question";
}

TEST_F(NotepadGui, ClosingWithChangesAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        int answer;
        bool closes;
        const char* onDisk;
    };
    // Yes saves the "x" typed at the start; No closes and leaves the file; Cancel keeps the window
    // open with the file unchanged.
    for (const Case& c :
         {Case{IDYES, true, "xoriginal"}, Case{IDNO, true, "original"}, Case{IDCANCEL, false, "original"}}) {
        SCOPED_TRACE(c.answer);
        const std::string path = folder_ / "close.txt";
        WriteTextFile(path, "original");
        ProgramUnderTest program(hostCommand(path), np::kWindowClass);
        ASSERT_TRUE(program.main());
        typeAtStart(program, "x");
        // Posted, not sent: a sent WM_CLOSE would block this thread until the handler returned,
        // and the handler waits on the Confirm box this test has to answer.
        PostMessageA(program.main(), WM_CLOSE, 0, 0);
        gui::expectBox(program, "Confirm", "File " + path + "\r\nhas been Modified !\r\nSave Changes ?", c.answer);
        // Cancel waits only 1.5 s and expects -1, with which the program has not exited; Yes and
        // No must exit with code 0.
        EXPECT_EQ(program.waitForExit(c.closes ? 20000 : 1500), c.closes ? 0 : -1);
        EXPECT_EQ(ReadTextFile(path), c.onDisk);
        // Yes and No are done here; Cancel goes on to leave through the Exit button, answering No.
        if (c.closes) continue;
        EXPECT_EQ(program.text(memo(program)), "xoriginal") << "Cancel keeps the changes";
        EXPECT_TRUE(modified(program));
        program.clickButton(np::bExit);
        gui::expectBox(program, "Confirm", "File " + path + "\r\nhas been Modified !\r\nSave Changes ?", IDNO);
        EXPECT_EQ(program.waitForExit(), 0);
    }
}

TEST_F(NotepadGui, ReadOnlyIsShownRefusesTypingAndAsksBeforeDroppingChanges)
{
    const std::string path = folder_ / "ro.txt";
    WriteTextFile(path, "on disk");
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    typeAtStart(program, "typed ");
    // The command asks about the unsaved text first, so it goes through program.command;
    // commandNow is kept for commands that open no box.
    program.command(np::ReadOnly1);
    gui::expectBox(program, "Confirm", "File " + path + "\r\nhas been Modified !\r\nSave Changes ?", IDCANCEL);
    // Lets the handler finish after Cancel before the panel and the text are checked.
    settle(program);
    EXPECT_FALSE(IsWindowVisible(program.control(np::PanelReadOnly))) << "Cancel: still editable";
    EXPECT_EQ(program.text(memo(program)), "typed on disk");

    program.command(np::ReadOnly1);
    gui::expectBox(program, "Confirm", "File " + path + "\r\nhas been Modified !\r\nSave Changes ?", IDNO);
    // After No the handler goes on by itself, so the panel is polled for up to 20 s.
    EXPECT_TRUE(eventually([&] { return IsWindowVisible(program.control(np::PanelReadOnly)) != FALSE; }));
    settle(program);
    EXPECT_EQ(program.text(program.control(np::PanelReadOnly)), "Read ONLY");
    EXPECT_FALSE(IsWindowEnabled(program.control(np::bSave)));
    // No drops the typed text, and the file is read from disk again.
    EXPECT_TRUE(eventually([&] { return program.text(memo(program)) == "on disk"; })) << "No: the file is read again";
    typeAtStart(program, "zz");
    // A read-only edit ignores the characters, so the text and the modified flag are unchanged.
    EXPECT_EQ(program.text(memo(program)), "on disk");
    EXPECT_FALSE(modified(program));
    program.screenshot("notepad_read_only");

    // Leaving read-only with nothing changed opens no box, so commandNow returns after the switch.
    commandNow(program, np::ReadOnly1);
    EXPECT_FALSE(IsWindowVisible(program.control(np::PanelReadOnly)));
    EXPECT_TRUE(IsWindowEnabled(program.control(np::bSave)));
    EXPECT_FALSE(program.messageBoxOpen()) << "nothing to ask about";
    EXPECT_EQ(program.close(), 0);
}

TEST_F(NotepadGui, ShortcutKeysReachTheirCommands)
{
    const std::string path = folder_ / "keys.txt";
    WriteTextFile(path, "keys");
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    // SendInput goes to the foreground window's focused control, so the notepad must be in front
    // first.
    SetForegroundWindow(program.main());
    settle(program);
    // Real key strokes, through the system's input queue, to the focused editor.
    INPUT keys[4] = {};
    // Four events, Ctrl down, R down, R up, Ctrl up; a dwFlags of 0 means a key press.
    for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = 'R';
    keys[2].ki.wVk = 'R';
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
    const DWORD start = GetTickCount();
    while (!IsWindowVisible(program.control(np::PanelReadOnly)) && GetTickCount() - start < 5000) Sleep(50);
    EXPECT_TRUE(IsWindowVisible(program.control(np::PanelReadOnly))) << "Ctrl+R switches to read-only";
    EXPECT_EQ(program.close(), 0);
}

TEST_F(NotepadGui, NewAndOpenAskBeforeDroppingChanges)
{
    const std::string path = folder_ / "first.txt";
    const std::string other = folder_ / "second.txt";
    WriteTextFile(path, "first");
    WriteTextFile(other, "second file");
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    typeAtStart(program, "1");
    const std::string question = "File " + path + "\r\nhas been Modified !\r\nSave Changes ?";
    program.command(np::Opt_New);
    // Cancel on New keeps the typed text and the file.
    gui::expectBox(program, "Confirm", question, IDCANCEL);
    settle(program);
    EXPECT_EQ(program.text(memo(program)), "1first");
    program.command(np::Opt_Open);
    gui::expectBox(program, "Confirm", question, IDCANCEL);
    settle(program);
    // Cancel on Open must show no file dialog within one second.
    EXPECT_FALSE(program.waitForWindow("#32770", "Open", 1000)) << "Cancel: no open dialog";
    EXPECT_EQ(program.text(memo(program)), "1first");

    program.command(np::Opt_Open);
    gui::expectBox(program, "Confirm", question, IDNO);
    // After No the Open dialog follows; it is filled with the second file's path.
    answerFileDialog(program, "Open", other);
    EXPECT_TRUE(eventually([&] { return program.text(memo(program)) == "second file"; }));
    settle(program);
    // The caption now names the second file and its date.
    EXPECT_EQ(program.text(program.main()).rfind(other + " ( Date: ", 0), 0u);
    EXPECT_EQ(ReadTextFile(path), "first") << "No: nothing saved";

    typeAtStart(program, "2");
    program.command(np::Opt_New);
    gui::expectBox(program, "Confirm", "File " + other + "\r\nhas been Modified !\r\nSave Changes ?", IDYES);
    // Yes saves the second file and then empties the window; the caption is polled because the
    // save and the reset happen after the box.
    EXPECT_TRUE(eventually([&] { return program.text(program.main()) == "C:\\UNTITLED.TXT ( New File )"; }));
    EXPECT_EQ(ReadTextFile(other), "2second file") << "Yes: saved first";
    EXPECT_EQ(program.text(program.main()), "C:\\UNTITLED.TXT ( New File )");
    EXPECT_EQ(program.text(memo(program)), "");
    EXPECT_EQ(program.close(), 0);
}

// A file that does not load (over the size the editor takes, or held open by
// another program) is never written by Save, whether the notepad opened on it
// or File > Open chose it after a report: the window shows no file, and Save
// asks for a name.
TEST_F(NotepadGui, AFileThatDidNotLoadIsNeverTheTargetOfASave)
{
    const std::string report = folder_ / "REPORT.TXT";
    const std::string huge = folder_ / "huge.log";
    // The size is computed in long long: 2600 * 1024 * 1024 = 2,726,297,600, which does not fit in
    // a 32-bit int.
    MakeSparseFile(huge, "first line of a large log\r\n", 2600LL * 1024 * 1024);
    const std::string held = folder_ / "held.txt";
    WriteTextFile(held, "held by another program\r\n");
    struct Case {
        std::string path;
        std::string error; // the start of the error box's text
    };
    // Each error is checked by the start of its text only, because the box may add more after it.
    const Case cases[] = {{huge, "File " + huge + " is too large."}, {held, "Cannot open file " + held + "\r\n"}};
    for (const Case& c : cases) {
        for (const bool throughOpen : {false, true}) {
            SCOPED_TRACE(c.path + (throughOpen ? " through File > Open" : " opened first"));
            WriteTextFile(report, "the saved report\r\n");
            // The state taken here is compared after the program has gone, to show nothing wrote
            // the file.
            const FileState before = StateOfFile(c.path);
            {
                // Declared before the program, so it is destroyed after it: the held file stays
                // open for the program's whole life, and the too-large case has no holder.
                std::optional<FileHolder> holder;
                if (c.path == held) holder.emplace(held);
                // Either the bad file is opened at start, or the report is opened and File > Open
                // then picks the bad file.
                ProgramUnderTest program(hostCommand(throughOpen ? report : c.path), np::kWindowClass);
                ASSERT_TRUE(program.main());
                if (throughOpen) {
                    settle(program);
                    program.command(np::Opt_Open);
                    answerFileDialog(program, "Open", c.path);
                }
                const gui::MessageBoxInfo box = program.waitForMessageBox();
                ASSERT_TRUE(box.window) << "no error box";
                EXPECT_EQ(box.text.rfind(c.error, 0), 0u) << box.text;
                program.answer(box, IDOK);
                settle(program);
                // With no file loaded, the caption holds an empty name followed by " ( New File
                // )".
                EXPECT_EQ(program.text(program.main()), " ( New File )");
                EXPECT_EQ(program.text(memo(program)), "");

                program.command(np::Opt_Save);
                HWND dialog = program.waitForWindow("#32770", "Save As");
                ASSERT_TRUE(dialog) << "Save did not ask for a name";
                // Posting IDCANCEL closes Save As without writing anything.
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                EXPECT_TRUE(eventually([&] { return !IsWindow(dialog); }));
                settle(program);
                EXPECT_FALSE(program.messageBoxOpen());
                EXPECT_EQ(program.close(), 0) << "nothing typed: no question";
            }
            // After the scope ends, neither the bad file nor the report may have been written.
            EXPECT_TRUE(StateOfFile(c.path) == before) << "the file that did not load was written";
            EXPECT_EQ(ReadTextFile(report), "the saved report\r\n");
        }
    }
}

TEST_F(NotepadGui, AFiftyMegabyteFileLoadsWhileTheWindowKeepsAnswering)
{
    const std::string path = folder_ / "big.txt";
    std::string block, lastLine;
    int blockLines = 0;
    // Lines are added until the block reaches 1 << 20 = 1,048,576 bytes; blockLines counts them,
    // and lastLine keeps the final one for the checks at the end.
    while (block.size() < (1 << 20)) {
        lastLine = "Report line " + std::to_string(blockLines++) + ", with some text in it, as a report has.";
        block += lastLine + "\r\n";
    }
    constexpr int kBlocks = 50;
    {
        std::ofstream file(path, std::ios::binary);
        // Binary mode keeps the CRLF line ends exactly as written, so the file is exactly
        // block.size() * 50 bytes.
        for (int mb = 0; mb < kBlocks; ++mb) file << block;
    }
    // The size in characters the edit control must hold once the whole file is in.
    const LRESULT fileSize = static_cast<LRESULT>(block.size()) * kBlocks;
    const DWORD started = GetTickCount();
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    const DWORD shown = GetTickCount() - started;
    // The window answers throughout, and the whole text is in within a bound
    // generous for a loaded machine.
    // Counted by lines: the control knows their number, while the length in bytes
    // would be worked out again over the whole text at each look.
    const LRESULT fileLines = static_cast<LRESULT>(blockLines) * kBlocks + 1;
    DWORD slowest = 0, loaded = 0;
    LRESULT linesIn = 0;
    bool sawPartial = false;
    // Polls every 200 ms for up to 180 s from the start of the program.
    while (GetTickCount() - started < 180000) {
        const DWORD before = GetTickCount();
        DWORD_PTR result = 0;
        // WM_NULL with a 5 s timeout only succeeds if the window's thread pumps messages; slowest
        // keeps the longest round trip seen.
        ASSERT_TRUE(SendMessageTimeoutA(program.main(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
            << "the window stopped answering";
        slowest = std::max(slowest, GetTickCount() - before);
        linesIn = SendMessageA(memo(program), EM_GETLINECOUNT, 0, 0);
        const bool readOnly = GetWindowLongA(memo(program), GWL_STYLE) & ES_READONLY;
        // fileLines is blockLines * 50 + 1 because the final CRLF leaves an empty last line, which
        // the edit counts; fewer lines mean the text is still coming in.
        if (linesIn < fileLines) {
            // (Empty while the file is still being read: the window is busy then.)
            if (linesIn > 1) {
                EXPECT_TRUE(readOnly) << "no typing into a text still coming in";
            }
            sawPartial = true;
        } else if (!readOnly) {
            loaded = GetTickCount() - started;
            break;
        }
        Sleep(200);
    }
    std::printf("50 MB file: window after %lu ms; whole text in after %lu ms; slowest answer %lu ms\n", shown, loaded,
                slowest);
    ASSERT_GT(loaded, 0u) << "the file was not in after 180 s, only " << linesIn << " lines";
    EXPECT_TRUE(sawPartial) << "the window came up before the whole text was in";
    EXPECT_LT(slowest, 3000u);
    EXPECT_EQ(SendMessageA(memo(program), WM_GETTEXTLENGTH, 0, 0), fileSize);
    const int lines = static_cast<int>(SendMessageA(memo(program), EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(lines, fileLines) << "the file ends with a line end";
    // The last line of text where the file has it (its text is read in process by the editor tests).
    const LRESULT lastStart = SendMessageA(memo(program), EM_LINEINDEX, static_cast<WPARAM>(lines - 2), 0);
    // The last written line ends just before the final CRLF, so it starts at fileSize minus its
    // length minus 2.
    EXPECT_EQ(lastStart, fileSize - static_cast<LRESULT>(lastLine.size()) - 2);
    // EM_LINELENGTH takes a character index and returns the length of the line that holds it.
    EXPECT_EQ(SendMessageA(memo(program), EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0),
              static_cast<LRESULT>(lastLine.size()));
    // To the end of the text, as Ctrl+End takes the caret, and scrolled there.
    DWORD_PTR result = 0;
    const DWORD scrolling = GetTickCount();
    // A selection from fileSize to fileSize puts the caret at the very end; each step may take up
    // to 10 s.
    EXPECT_TRUE(SendMessageTimeoutA(memo(program), EM_SETSEL, static_cast<WPARAM>(fileSize),
                                    static_cast<LPARAM>(fileSize), SMTO_NORMAL, 10000, &result));
    EXPECT_TRUE(SendMessageTimeoutA(memo(program), EM_SCROLLCARET, 0, 0, SMTO_NORMAL, 10000, &result));
    // A WM_NULL to the main window, with its own 10 s timeout, brackets the time taken to move to
    // the end and scroll there.
    EXPECT_TRUE(SendMessageTimeoutA(program.main(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result));
    const DWORD scrolled = GetTickCount() - scrolling;
    std::printf("to the end in %lu ms\n", scrolled);
    // After scrolling, the first visible line must be within the last 100 lines.
    EXPECT_GT(SendMessageA(memo(program), EM_GETFIRSTVISIBLELINE, 0, 0), lines - 100);
    EXPECT_LT(scrolled, 10000u);
    program.screenshot("notepad-50mb-end");
    const DWORD closing = GetTickCount();
    EXPECT_EQ(program.close(), 0);
    std::printf("closed after %lu ms\n", GetTickCount() - closing);
}

// Printing to a CUPS queue of cups-pdf (started by scripts/wine-suites.sh), the
// PDF read back with pdftotext: whole lines at the stated places, page breaks
// where the page height says.
class NotepadPrintGui : public NotepadGui {
protected:
    void SetUp() override
    {
        // Both variables must be set, and the printers list must not be empty; otherwise the test
        // is skipped, not failed.
        const char* printers = std::getenv("WININFO_TEST_PRINTERS");
        const char* pdfFolder = std::getenv("WININFO_TEST_PDF_DIR");
        if (!printers || !*printers || !pdfFolder) GTEST_SKIP() << "needs the CUPS printers of scripts/wine-suites.sh";
        pdfFolder_ = pdfFolder;
    }

    // The lines of each page as the notepad lays them out on the default printer.
    std::vector<std::vector<std::string>> expectedPages(const std::vector<std::string>& lines) const
    {
        // Layout: an 8-point font whose height in device pixels is -MulDiv(8, LOGPIXELSY, 72), the
        // minus selecting the character height; one line per text height of "Wg", starting at y =
        // 50, with a new page once y passes VERTRES - 200 and lines remain.
        char name[256] = {};
        DWORD size = sizeof name;
        GetDefaultPrinterA(name, &size);
        HDC dc = CreateDCA(nullptr, name, nullptr, nullptr);
        EXPECT_TRUE(dc) << name;
        if (!dc) return {};
        HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FIXED_PITCH | FF_MODERN, "Courier New");
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32A(dc, "Wg", 2, &extent);
        const int pageHeight = GetDeviceCaps(dc, VERTRES);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        // Starts with one page and breaks only while lines remain, so no empty page is ever left
        // at the end; at 35 pixels a line and a page height of 3300, 88 lines fit on a page.
        std::vector<std::vector<std::string>> pages(1);
        int y = 50;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            pages.back().push_back(lines[i]);
            y += extent.cy;
            if (y > pageHeight - 200 && i + 1 < lines.size()) {
                pages.emplace_back();
                y = 50;
            }
        }
        return pages;
    }

    // The newest PDF in the cups-pdf folder holding Marker (removed once read), as
    // pages of trimmed, non-empty lines.
    std::vector<std::vector<std::string>> printedPages(const std::string& marker) const
    {
        // The print job can take a while to become a PDF, so the search is retried every second
        // for up to 90 s.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 90000) {
            // Looks at the five newest PDFs, turns the first one holding the marker into text and
            // deletes it, so the next print is not confused with this one; the escaped quotes
            // survive inside runLinux's double-quoted sh -c.
            const std::string text =
                runLinux("for f in $(ls -t '" + unixPath(pdfFolder_) +
                             "'/*.pdf 2>/dev/null | head -5); do if pdftotext -layout \\\"$f\\\" - "
                             "| grep -q '" +
                             marker +
                             "'; then pdftotext -layout \\\"$f\\\" -; "
                             "rm -f \\\"$f\\\"; break; fi; done",
                         folder_);
            if (text.find(marker) != std::string::npos) {
                std::vector<std::vector<std::string>> pages(1);
                // Drops the "status N" line that runLinux appends.
                std::istringstream in(text.substr(0, text.rfind("status ")));
                for (std::string line; std::getline(in, line);) {
                    // Each form feed starts a new page and is removed from the line it stood in.
                    for (std::size_t formFeed; (formFeed = line.find('\f')) != std::string::npos;) {
                        line.erase(formFeed, 1);
                        pages.emplace_back();
                    }
                    // Lines of blanks only are dropped; the others lose leading blanks and
                    // trailing blanks and CRs, and empty pages at the end are removed.
                    const std::size_t first = line.find_first_not_of(' ');
                    if (first == std::string::npos) continue;
                    pages.back().push_back(line.substr(first, line.find_last_not_of(" \r") - first + 1));
                }
                while (!pages.empty() && pages.back().empty()) pages.pop_back();
                return pages;
            }
            Sleep(1000);
        }
        ADD_FAILURE() << "no PDF with " << marker << " in " << pdfFolder_;
        return {};
    }

    void print(ProgramUnderTest& program) const
    {
        program.command(np::Print1);
        // The first use of the printers takes wine a while.
        HWND dialog = program.waitForWindow("#32770", "Print", 60000);
        // Lists what the program shows instead of the dialog; FAIL then returns from print.
        if (!dialog) {
            // What the program shows instead, for the failure message.
            WindowList seen{program.processId(), ""};
            EnumWindows(listWindow, reinterpret_cast<LPARAM>(&seen));
            FAIL() << "no print dialog; windows:\n" << seen.text;
        }
        // OK is posted so this thread is not held while the program starts printing; the loop
        // waits for up to 10 s for the dialog to close.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        const DWORD start = GetTickCount();
        while (IsWindow(dialog) && GetTickCount() - start < 10000) Sleep(50);
        settle(program);
    }

    std::string pdfFolder_;
};

TEST_F(NotepadPrintGui, PrintsWholeLinesOnPagesAndOnlyTheSelectedLines)
{
    // Built from the process id and the tick count, so the file name and every printed line belong
    // to this run only.
    const std::string marker = "M" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount());
    std::vector<std::string> lines;
    std::string text;
    for (int i = 1; i <= 150; ++i) {
        char line[96];
        // %03d gives line numbers 001 to 150, each line with a tab inside.
        std::snprintf(line, sizeof line, "%s line %03d of the printed report, with\ta tab", marker.c_str(), i);
        lines.push_back(line);
        text += std::string(line) + "\r\n";
    }
    const std::string path = folder_ / (marker + ".txt");
    WriteTextFile(path, text);
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    // A text that comes in pieces takes no commands until the last is in.
    const DWORD loading = GetTickCount();
    // Waits for up to 60 s until the text is fully in, since a text still loading takes no
    // commands.
    while (SendMessageA(memo(program), WM_GETTEXTLENGTH, 0, 0) < static_cast<LRESULT>(text.size()) &&
           GetTickCount() - loading < 60000)
        Sleep(100);
    settle(program);

    print(program);
    std::vector<std::vector<std::string>> expected = expectedPages(lines);
    // pdftotext shows the tab as blanks.
    auto withoutTabs = [](std::vector<std::vector<std::string>> pages) {
        for (auto& page : pages)
            for (auto& line : page) {
                std::string plain;
                for (char c : line)
                    plain +=
                        (c == '\t' || c == ' ') ? (plain.empty() || plain.back() != ' ' ? " " : "") : std::string(1, c);
                line = plain;
            }
        return pages;
    };
    std::vector<std::vector<std::string>> printed = withoutTabs(printedPages(marker));
    ASSERT_GT(expected.size(), 1u) << "the file is long enough for a second page";
    EXPECT_EQ(printed, withoutTabs(expected));

    // A selection from the middle of line 20 into line 22 prints lines 20 to 22 whole.
    const LRESULT line20 = SendMessageA(memo(program), EM_LINEINDEX, 19, 0);
    const LRESULT line22 = SendMessageA(memo(program), EM_LINEINDEX, 21, 0);
    SendMessageA(memo(program), EM_SETSEL, line20 + 5, line22 + 3);
    print(program);
    const DWORD start = GetTickCount();
    std::vector<std::vector<std::string>> selected;
    // Retries until a PDF of exactly one page of three lines comes back, for up to 90 s.
    while (GetTickCount() - start < 90000) {
        selected = withoutTabs(printedPages(marker));
        if (selected.size() == 1 && selected[0].size() == 3) break;
        Sleep(1000);
    }
    EXPECT_EQ(selected, withoutTabs({{lines[19], lines[20], lines[21]}}));
    EXPECT_EQ(program.close(), 0);
}

} // namespace
