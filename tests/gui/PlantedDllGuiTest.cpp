// DLL planting: copies of system libraries put beside the program, and a
// ZipDll.dll in its current folder, each leaving a marker when loaded. Wine is
// told to prefer such copies to its own, as Windows does for every library
// outside its KnownDLLs list. The window, a report, the report's ZIP export and
// "/report" must work without loading any of them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/ControlIds.h"
#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/Input.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

const std::vector<std::string> kBesideProgram = {"version.dll", "netapi32.dll", "winspool.drv", "bcrypt.dll"};

// What wine must be told, when it starts this test, so that it prefers the
// planted copies: its children take it from the Linux environment only.
constexpr const char* kNativeFirst = "version,netapi32,winspool,bcrypt=n,b";

// The current folder of what the test starts; restored after.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder)
    {
        char buffer[MAX_PATH + 1] = {};
        const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
        if (length > 0 && length < sizeof buffer) old_ = buffer;
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder()
    {
        if (!old_.empty()) SetCurrentDirectoryA(old_.c_str());
    }

private:
    std::string old_;
};

class PlantedDllGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string overrides(4096, '\0');
        overrides.resize(GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides.data(), 4096));
        if (overrides.find(kNativeFirst) == std::string::npos)
            GTEST_SKIP() << "run by the test planted_dlls, which starts wine with WINEDLLOVERRIDES=..." << kNativeFirst;
    }
    // The program's folder: the program, its two ZIP libraries (unless left out)
    // and the planted system libraries; the current folder: a planted ZipDll.dll.
    void plant(bool withZipLibraries)
    {
        const std::string planted = ExeDir() + "\\planted\\";
        ASSERT_TRUE(CopyFileA(ProgramExe().c_str(), (program_ / "WinInfo.exe").c_str(), FALSE));
        if (withZipLibraries) {
            for (const char* library : {"ZipDll.dll", "UnzDll.dll"})
                ASSERT_TRUE(CopyFileA((ExeDir() + "\\" + library).c_str(), (program_ / library).c_str(), FALSE));
        }
        for (const std::string& library : kBesideProgram)
            ASSERT_TRUE(CopyFileA((planted + library).c_str(), (program_ / library).c_str(), FALSE));
        ASSERT_TRUE(CopyFileA((planted + "ZipDll.dll").c_str(), (current_ / "ZipDll.dll").c_str(), FALSE));
    }
    // The markers the planted libraries left.
    std::vector<std::string> markers() const
    {
        std::vector<std::string> found;
        for (const std::string& library : kBesideProgram)
            if (FileIsThere(program_ / (library + ".loaded"))) found.push_back(library + " beside the program");
        if (FileIsThere(current_ / "ZipDll.dll.loaded")) found.push_back("ZipDll.dll in the current folder");
        return found;
    }
    // Saves the report through the window, opens it in the notepad and asks
    // for its ZIP export with a password; the notepad window.
    HWND reportAndExport(ProgramUnderTest& program, const std::string& report, const std::string& zip)
    {
        program.command(ctl::SavetoFile1);
        const gui::MessageBoxInfo save = program.waitForMessageBox("Save As");
        if (!save.window) {
            ADD_FAILURE() << "no save dialog";
            return nullptr;
        }
        gui::fillFileDialog(save.window, report);
        expectBox(program, "Confirm", report + " successfully saved !\r\nDo you wish to VIEW file ?", IDYES);
        const HWND notepad = program.waitForWindow(np::kWindowClass);
        if (!notepad) {
            ADD_FAILURE() << "the notepad did not open";
            return nullptr;
        }
        PostMessageA(notepad, WM_COMMAND, np::SaveasZIPencrypted1, 0);
        const gui::MessageBoxInfo zipDialog = program.waitForMessageBox("Save As");
        if (!zipDialog.window) {
            ADD_FAILURE() << "no save dialog for the archive";
            return notepad;
        }
        gui::fillFileDialog(zipDialog.window, zip);
        const HWND box = program.waitForWindow("WinInfoInputBox", "Password");
        if (!box) {
            ADD_FAILURE() << "no password box";
            return notepad;
        }
        const char* password = "Planted 1";
        SendMessageA(GetDlgItem(box, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
        SendMessageA(GetDlgItem(box, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return notepad;
    }
    static void closeNotepad(HWND notepad)
    {
        if (!notepad) return;
        PostMessageA(notepad, WM_CLOSE, 0, 0);
        for (int i = 0; i < 200 && IsWindow(notepad); ++i) Sleep(50);
    }

    TempFolder program_{"planted-program"};
    TempFolder current_{"planted-current"};
};

// Without the control, no marker could also mean that wine ignored the setting.
TEST_F(PlantedDllGui, ControlProgramTakesThePlantedCopy)
{
    const std::string planted = ExeDir() + "\\planted\\";
    ASSERT_TRUE(CopyFileA((planted + "planted_control.exe").c_str(), (program_ / "control.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((planted + "version.dll").c_str(), (program_ / "version.dll").c_str(), FALSE));
    const CurrentFolder folder(current_.path());
    EXPECT_EQ(fixtures::Run("\"" + (program_ / "control.exe") + "\""), 0);
    EXPECT_TRUE(FileIsThere(program_ / "version.dll.loaded")) << "wine did not take the planted copy";
}

TEST_F(PlantedDllGui, WindowReportAndZipExportLoadNoPlantedLibrary)
{
    plant(true);
    const std::string report = current_ / "report.txt", zip = current_ / "report.zip";
    {
        const CurrentFolder folder(current_.path());
        ProgramUnderTest program(program_ / "WinInfo.exe");
        ASSERT_TRUE(program.main());
        const HWND notepad = reportAndExport(program, report, zip);
        expectBox(program, "Information", zip + " is SAVED Succesfully !", IDOK);
        closeNotepad(notepad);
        EXPECT_EQ(program.close(), 0);

        const std::string fromCommandLine = current_ / "command.txt";
        EXPECT_EQ(fixtures::Run("\"" + (program_ / "WinInfo.exe") + "\" /report \"" + fromCommandLine + "\""), 0);
        EXPECT_GT(ReadTextFile(fromCommandLine).size(), 1000u);
    }
    EXPECT_GT(ReadTextFile(report).size(), 1000u);
    EXPECT_TRUE(FileIsThere(zip));
    EXPECT_EQ(markers(), std::vector<std::string>{});
}

// The program's folder lacks the ZIP libraries: the export fails, and the copy
// in the current folder is not taken in their place.
TEST_F(PlantedDllGui, ZipLibraryInTheCurrentFolderIsNeverTaken)
{
    plant(false);
    const std::string report = current_ / "report.txt", zip = current_ / "report.zip";
    {
        const CurrentFolder folder(current_.path());
        ProgramUnderTest program(program_ / "WinInfo.exe");
        ASSERT_TRUE(program.main());
        const HWND notepad = reportAndExport(program, report, zip);
        const gui::MessageBoxInfo error = program.waitForMessageBox();
        ASSERT_TRUE(error.window) << "no box after the export";
        EXPECT_NE(error.text.find("Unable to load \"ZipDll.dll\"."), std::string::npos) << error.text;
        program.answer(error, IDOK);
        closeNotepad(notepad);
        EXPECT_EQ(program.close(), 0);
    }
    EXPECT_EQ(markers(), std::vector<std::string>{});
}

} // namespace
