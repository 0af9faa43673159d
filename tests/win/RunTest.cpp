// Starting programs: the shell routines and run-and-wait, with the helper program.
#include <gtest/gtest.h>

#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"
#include "tools/ui/Utils.h"

using namespace fixtures;

namespace {

// Wraps the text in double quotes without escaping, so a path with blanks stays one argument.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(RunAndWait, ReturnsTheExitCodeAfterTheProcessEnded)
{
    TempFolder folder("wait");
    const std::string log = folder / "log.txt";
    BoxRecorder boxes;
    // The helper sleeps 700 ms, writes its log and exits with 7; finding the log after the call
    // shows the wait lasted until the process ended.
    const int code =
        I_WinExecAndWait32(quoted(HelperExe()) + " --sleep 700 --log " + quoted(log) + " --exit 7", SW_SHOWNORMAL);
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(FileIsThere(log)) << "returned before the process had ended";
    // The helper run without arguments exits with 0, and that 0 comes back.
    EXPECT_EQ(I_WinExecAndWait32(quoted(HelperExe()), SW_SHOWNORMAL), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(RunAndWait, UnstartableCommandShowsItsBoxAndGivesZero)
{
    // An empty command and a missing program both fail to start; each returns 0 and shows exactly
    // one error box.
    const char* commands[] = {"", "C:\\no\\such\\program.exe /x"};
    for (const char* command : commands) {
        // A recorder per command, so the box count starts from zero each time.
        BoxRecorder boxes;
        EXPECT_EQ(I_WinExecAndWait32(command, SW_SHOWNORMAL), 0);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, std::string("ERROR I_WinExecAndWait32()\r\nUnable to execute ") + command);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
}

TEST(RunAndWait, CommandLinesOfAnyLength)
{
    TempFolder folder("longcmd");
    const std::string log = folder / "log.txt";
    // 700 characters push the command past 512; the log must contain the whole argument.
    const std::string argument(700, 'a');
    const std::string command = quoted(HelperExe()) + " --log " + quoted(log) + " --note " + argument;
    ASSERT_GT(command.size(), 512u);
    EXPECT_EQ(I_WinExecAndWait32(command, SW_SHOWNORMAL), 0);
    EXPECT_NE(ReadTextFile(log).find(argument), std::string::npos) << "the command line was cut";
}

TEST(RunAndWait, UnquotedPathWithBlanksStartsThatProgram)
{
    // A decoy where the system would look first for "C:\Program Files\...".
    const std::string folder = "C:\\Program Files\\WinInfo Test Run";
    const std::string program = folder + "\\uninst.exe";
    const std::string decoy = "C:\\Program.exe";
    // The paths made here, including the ".ran" marker the decoy would leave, are handed to
    // ScopedPaths.
    const ScopedPaths made({folder, decoy, decoy + ".ran"});
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(HelperExe().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(HelperExe().c_str(), decoy.c_str(), FALSE));

    BoxRecorder boxes;
    // The command is unquoted: its blanks must still lead to uninst.exe, whose exit code 5 comes
    // back.
    EXPECT_EQ(I_WinExecAndWait32(program + " /S --exit 5", SW_SHOWNORMAL), 5);
    EXPECT_TRUE(FileIsThere(program + ".ran"));
    EXPECT_FALSE(FileIsThere(decoy + ".ran")) << "a shorter prefix of the path was started";
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ExecuteFile, ConfirmationAndShellResult)
{
    TempFolder folder("execute");
    const std::string log = folder / "log.txt";
    {
        // This recorder answers No, so the call returns false and nothing may start.
        BoxRecorder boxes; // No
        EXPECT_FALSE(I_ExecuteFile(HelperExe(), "--log " + quoted(log), "", SW_SHOWNORMAL, true));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "OPEN File " + HelperExe() + " ?");
        // Half a second gives a wrongly started helper time to write its log before the check.
        Sleep(500);
        EXPECT_FALSE(FileIsThere(log)) << "declined, yet started";
    }
    BoxRecorder boxes({IDYES});
    // With Yes the helper starts in folder and its log must appear.
    EXPECT_TRUE(I_ExecuteFile(HelperExe(), "--log " + quoted(log), folder.path(), SW_SHOWNORMAL, true));
    EXPECT_TRUE(WaitForFile(log));

    const std::string missing = folder / "missing-program.exe";
    // With no confirmation asked, the only new box is the error, making two in all.
    EXPECT_FALSE(I_ExecuteFile(missing, "", "", SW_SHOWNORMAL, false));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    // Error 2 is ERROR_FILE_NOT_FOUND; the system's message must follow it, without a trailing
    // line break.
    const std::string expectedStart = "ERROR Execute Program !\r\nProgram: " + missing + "\r\nError 2: ";
    EXPECT_EQ(boxes.boxes()[1].text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_GT(boxes.boxes()[1].text.size(), expectedStart.size()) << "the system's message text is missing";
    EXPECT_NE(boxes.boxes()[1].text.back(), '\n');
}

TEST(ExecuteFile, LongNamesAndParametersPassWhole)
{
    TempFolder folder("execute-long");
    // A 90-character folder name plus the program name pushes the path past 80 characters.
    const std::string longFolder = folder / std::string(90, 'f');
    CreateDirectoryA(longFolder.c_str(), nullptr);
    const std::string program = longFolder + "\\helper-with-a-long-name.exe";
    ASSERT_TRUE(CopyFileA(HelperExe().c_str(), program.c_str(), FALSE));
    const std::string log = folder / "log.txt";
    const std::string parameters = "--log " + quoted(log) + " --note " + std::string(120, 'p');
    ASSERT_GT(program.size(), 80u);
    BoxRecorder boxes;
    EXPECT_TRUE(I_ExecuteFile(program, parameters, longFolder, SW_SHOWNORMAL, false));
    ASSERT_TRUE(WaitForFile(log));
    EXPECT_NE(ReadTextFile(log).find(std::string(120, 'p')), std::string::npos);
    EXPECT_TRUE(boxes.boxes().empty());
    Sleep(300); // let the helper end before its folder goes
}

TEST(ShellOpen, SilentResult)
{
    TempFolder folder("open");
    BoxRecorder boxes;
    // Opening a missing file reports false without any box.
    EXPECT_FALSE(I_ShellOpen(folder / "nothing-here.txt"));
    EXPECT_TRUE(boxes.boxes().empty());
    // The system message comes back with its trailing period and line break removed.
    EXPECT_TRUE(SysErrorMessage(ERROR_FILE_NOT_FOUND).size() > 0);
    const std::string text = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), '\n');
}

} // namespace
