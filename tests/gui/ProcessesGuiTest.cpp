// The Processes page of the real program with child processes of the test:
// "Show Programs", ending a process by its executable, and the properties sheet.
#include <gtest/gtest.h>

#include <memory>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/Fixtures.h"
#include "tools/TextUtils.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// Copies one versioned test program under two names and starts three sleeping children from them.
// The names note.exe and keynote.exe differ only by a prefix, so the tests can tell an exact
// executable match from a name merely contained in another.
class ProcessesGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        note_ = folder_ / "note.exe";
        keynote_ = folder_ / "keynote.exe";
        for (const std::string* exe : {&note_, &keynote_})
            ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), exe->c_str(), FALSE));
        // The order fixes the indexes the tests use: children_[0] and children_[1] run note.exe,
        // and children_[2] runs keynote.exe.
        for (const std::string* exe : {&note_, &note_, &keynote_}) {
            // The executable path is quoted so that a folder name with spaces stays one argument.
            children_.push_back(std::make_unique<ChildProcess>("\"" + *exe + "\" --sleep 600000"));
            ASSERT_TRUE(children_.back()->running());
        }
        Sleep(500); // let them load their modules before the snapshot
    }

    // Collects every Processes row whose first column equals caption exactly, case included. Two
    // instances of one executable therefore give two entries.
    static std::vector<std::vector<std::string>> rowsNamed(ProgramUnderTest& program, const std::string& caption)
    {
        std::vector<std::vector<std::string>> found;
        for (const auto& row : program.rows(ctl::ListView_RunningProcess))
            if (row[0] == caption) found.push_back(row);
        return found;
    }
    static int rowOf(ProgramUnderTest& program, const std::string& caption)
    {
        return gui::rowOf(program, ctl::ListView_RunningProcess, caption);
    }
    static void showPrograms(ProgramUnderTest& program)
    {
        // Button1 is the Show Programs button. sync follows the click, so callers read rows only
        // afterwards.
        program.clickButton(ctl::Button1);
        program.sync();
    }
    // Waits up to 10 s for the child's handle to be signalled. A timeout or a failed wait both
    // count as not ended.
    static bool ended(const ChildProcess& child) { return WaitForSingleObject(child.handle(), 10000) == WAIT_OBJECT_0; }

    // Members are destroyed in reverse order, so children_ goes before folder_, which holds their
    // executables.
    TempFolder folder_{"processes-gui"};
    std::string note_, keynote_;
    std::vector<std::unique_ptr<ChildProcess>> children_;
};

TEST_F(ProcessesGui, ShowProgramsFillsThePageAndRefreshKeepsIt)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(3);
    // The Processes list starts empty even though the children are already running.
    EXPECT_TRUE(program.rows(ctl::ListView_RunningProcess).empty()) << "empty until Show Programs";

    showPrograms(program);
    const auto notes = rowsNamed(program, "note.exe");
    ASSERT_EQ(notes.size(), 2u);
    for (const auto& row : notes) {
        EXPECT_TRUE(SameTextIgnoringCase(row[1], note_)) << row[1];
        EXPECT_EQ(row[2], "Lumora Test Works");
        EXPECT_EQ(row[3], "Versioned test program");
    }
    const auto keynote = rowsNamed(program, "keynote.exe");
    ASSERT_EQ(keynote.size(), 1u);
    EXPECT_TRUE(SameTextIgnoringCase(keynote[0][1], keynote_));
    const auto self = rowsNamed(program, "WinInfo.exe");
    ASSERT_EQ(self.size(), 1u);
    EXPECT_TRUE(SameTextIgnoringCase(self[0][1], ProgramExe())) << self[0][1];
    program.screenshot("processes-shown");

    const auto before = program.rows(ctl::ListView_RunningProcess);
    program.clickButton(ctl::bRefresh);
    // The start-up fill counts as 1, as the properties test checks, so a count of 2 means Refresh
    // has finished.
    ASSERT_TRUE(program.waitForFillCount(2));
    EXPECT_EQ(program.rows(ctl::ListView_RunningProcess), before) << "Refresh leaves the page as it was";
    EXPECT_TRUE(program.popupMenuOpensOnRow(ctl::ListView_RunningProcess, rowOf(program, "keynote.exe")));
}

TEST_F(ProcessesGui, EndingAProcessEndsEveryInstanceOfThatExecutableOnly)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(3);
    showPrograms(program);

    // Selecting one note.exe row is enough: the question names the executable, not the row.
    program.clickRow(ctl::ListView_RunningProcess, rowOf(program, "note.exe"));
    program.command(ctl::RemovefromMemory1);
    expectBox(program, "Confirm", "Remove note.exe ?", IDNO);
    program.sync();
    EXPECT_TRUE(children_[0]->running() && children_[1]->running()) << "No ends nothing";

    // Rows are captured before the Yes answer, to show that ending processes leaves the list
    // untouched.
    const auto shown = program.rows(ctl::ListView_RunningProcess);
    program.command(ctl::RemovefromMemory1);
    expectBox(program, "Confirm", "Remove note.exe ?", IDYES);
    ASSERT_TRUE(program.waitForFillCount(2)) << "a successful end refreshes the other pages";
    EXPECT_TRUE(ended(*children_[0]));
    EXPECT_TRUE(ended(*children_[1]));
    EXPECT_TRUE(children_[2]->running()) << "keynote.exe only contains the name";
    EXPECT_EQ(program.rows(ctl::ListView_RunningProcess), shown) << "the rows stay until Show Programs";

    // The row of a process that has ended, with no other instance left: an error, no refresh.
    program.clickRow(ctl::ListView_RunningProcess, rowOf(program, "note.exe"));
    program.command(ctl::RemovefromMemory1);
    expectBox(program, "Confirm", "Remove note.exe ?", IDYES);
    expectBox(program, "Error", "Error Remove note.exe", IDOK);
    program.sync();
    // Still 2: the failed end added no fill and so caused no refresh.
    EXPECT_EQ(program.fillCount(), 2);
    EXPECT_TRUE(children_[2]->running());

    // Only Show Programs rebuilds the list, so the ended note.exe rows disappear only here.
    showPrograms(program);
    EXPECT_TRUE(rowsNamed(program, "note.exe").empty());
    EXPECT_EQ(rowsNamed(program, "keynote.exe").size(), 1u);
    program.screenshot("processes-after-ending");
}

TEST_F(ProcessesGui, PropertiesAskTheShellSilentlyAndNeedASelection)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(3);
    showPrograms(program);
    // This runs before any row is clicked, so nothing is selected yet.
    gui::expectEachAsksForASelection(program, ctl::ListView_RunningProcess, {ctl::Properties1, ctl::RemovefromMemory1});

    // Wine's shell refuses the sheet; the program shows nothing of its own.
    program.clickRow(ctl::ListView_RunningProcess, rowOf(program, "keynote.exe"));
    program.command(ctl::Properties1);
    gui::expectNoBox(program);
    // A double-click on a row must also end without any box of the program's own.
    program.doubleClickRow(ctl::ListView_RunningProcess, rowOf(program, "note.exe"));
    gui::expectNoBox(program);
    // Still 1: neither attempt to show properties refreshed the pages.
    EXPECT_EQ(program.fillCount(), 1);
    EXPECT_TRUE(children_[2]->running());
}

} // namespace
