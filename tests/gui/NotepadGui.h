// What the notepad's window tests share: the host program that opens the
// notepad as the report does, the fixture's steps on its window, and the Linux
// programs that check what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/support/Fixtures.h"

namespace notepadgui {

inline std::string hostCommand(const std::string& file, const std::string& options = "--normal")
{
    return "\"" + fixtures::ExeDir() + "\\wininfo_notepad_host.exe\" \"" + file + "\" " + options;
}

// The Linux path of a file, for the Linux programs that check what the notepad wrote.
inline std::string unixPath(const std::string& windowsPath) { return fixtures::UnixPathOf(windowsPath); }

// Runs a Linux shell command (wine starts Linux programs itself) and gives
// what it printed, with its exit status on a last line "status N".
inline std::string runLinux(const std::string& command, const fixtures::TempFolder& folder)
{
    const std::string log = folder / "linux.log";
    DeleteFileA(log.c_str());
    const std::string line =
        "Z:\\bin\\sh -c \"(" + command + ") >'" + unixPath(log) + "' 2>&1; echo status $? >>'" + unixPath(log) + "'\"";
    fixtures::Run(line, 120000);
    fixtures::WaitForFile(log, 60000);
    for (int i = 0; i < 100 && fixtures::ReadTextFile(log).find("status ") == std::string::npos; ++i) Sleep(100);
    return fixtures::ReadTextFile(log);
}

struct FirstEdit {
    HWND edit = nullptr;
};

inline BOOL CALLBACK findFirstEdit(HWND child, LPARAM param)
{
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (std::string(cls) != "Edit" || !IsWindowVisible(child)) return TRUE;
    reinterpret_cast<FirstEdit*>(param)->edit = child;
    return FALSE;
}

class NotepadGui : public ::testing::Test {
protected:
    HWND memo(const gui::ProgramUnderTest& program) const { return program.control(np::Memo1); }
    std::pair<DWORD, DWORD> selection(const gui::ProgramUnderTest& program) const
    {
        const LRESULT packed = SendMessageA(memo(program), EM_GETSEL, 0, 0);
        return {LOWORD(packed), HIWORD(packed)};
    }
    bool modified(const gui::ProgramUnderTest& program) const
    {
        return SendMessageA(memo(program), EM_GETMODIFY, 0, 0) != 0;
    }
    // Waits until what was posted to the program has been handled: a message sent
    // is handled before posted ones, so the second one waits for them.
    void settle(const gui::ProgramUnderTest& program) const
    {
        program.sync();
        program.sync();
    }
    // Types at the start of the text as keys would (each handled before the next).
    void typeAtStart(gui::ProgramUnderTest& program, const std::string& text) const
    {
        SendMessageA(memo(program), EM_SETSEL, 0, 0);
        for (char c : text) SendMessageA(memo(program), WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    void search(gui::ProgramUnderTest& program, const std::string& text) const
    {
        SendMessageA(program.control(np::eSearchStr), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        DWORD_PTR result = 0;
        SendMessageTimeoutA(program.control(np::Button1), BM_CLICK, 0, 0, SMTO_NORMAL, 30000, &result);
    }
    // A command that opens no box, handled before this returns.
    void commandNow(gui::ProgramUnderTest& program, int id) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(program.main(), WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 30000, &result);
    }
    // Waits for what a handler does after a box it showed was answered.
    template <typename Condition>
    bool eventually(Condition condition) const
    {
        const DWORD start = GetTickCount();
        while (!condition() && GetTickCount() - start < 20000) Sleep(50);
        return condition();
    }
    // Fills the first visible edit field of a file dialog and presses its OK button.
    void answerFileDialog(gui::ProgramUnderTest& program, const char* caption, const std::string& fileName) const
    {
        HWND dialog = program.waitForWindow("#32770", caption);
        ASSERT_TRUE(dialog) << "no " << caption << " dialog";
        FirstEdit search;
        EnumChildWindows(dialog, findFirstEdit, reinterpret_cast<LPARAM>(&search));
        HWND edit = search.edit;
        ASSERT_TRUE(edit);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        const DWORD start = GetTickCount();
        while (IsWindow(dialog) && GetTickCount() - start < 10000) Sleep(30);
        EXPECT_FALSE(IsWindow(dialog)) << caption << " dialog still open";
    }
    HWND hostWindow(const gui::ProgramUnderTest& program) const
    {
        return program.waitForWindow("WinInfoNotepadHost", "", 2000);
    }

    fixtures::TempFolder folder_{"notepadgui"};
};

} // namespace notepadgui
