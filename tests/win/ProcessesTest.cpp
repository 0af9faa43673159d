// The process collector and the process actions against child processes of our
// own: two instances of one versioned program and one whose name contains its name.
#include <gtest/gtest.h>

#include <memory>

#include "inventory/Processes.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"
#include "tools/TextUtils.h"

using namespace fixtures;

namespace {

class ProcessesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        note_ = folder_ / "note.exe";
        keynote_ = folder_ / "keynote.exe";
        unicode_ = folder_ / "unicodetable.exe";
        ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), note_.c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), keynote_.c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_unicode.exe").c_str(), unicode_.c_str(), FALSE));
        // The order {note, note, keynote, unicode} fixes the indices every test relies on: 0 and 1
        // are the two note.exe instances, 2 is keynote.exe and 3 is unicodetable.exe.
        for (const std::string* exe : {&note_, &note_, &keynote_, &unicode_})
            children_.push_back(std::make_unique<ChildProcess>("\"" + *exe + "\" --sleep 600000"));
        // A new process lists its modules once it has loaded them.
        for (const auto& child : children_) {
            ASSERT_TRUE(child->running());
            // Each child gets up to 20 seconds, polled every 50 ms, until its own ".exe" module is
            // found instead of "-". A child that never lists it only lets the wait run out; SetUp
            // does not fail on it. The unsigned tick difference stays correct across a counter
            // wrap.
            const DWORD start = GetTickCount();
            while (FindProcessModulePath(".exe", child->id()) == "-" && GetTickCount() - start < 20000) Sleep(50);
        }
    }

    // Copies out the rows whose caption equals the given name exactly, keeping the collector's
    // order; with no match the result is empty.
    static std::vector<ListRow> rowsNamed(const ListRows& rows, const std::string& caption)
    {
        std::vector<ListRow> found;
        for (const ListRow& row : rows)
            if (row.caption == caption) found.push_back(row);
        return found;
    }

    // True only if the process handle becomes signalled within 10 seconds; a timeout or a failed
    // wait both give false.
    static bool waitUntilEnded(const ChildProcess& child)
    {
        return WaitForSingleObject(child.handle(), 10000) == WAIT_OBJECT_0;
    }

    // Members are built in declaration order, so folder_ exists before SetUp builds the three
    // copies inside it.
    TempFolder folder_{"processes"};
    std::string note_, keynote_, unicode_;
    std::vector<std::unique_ptr<ChildProcess>> children_;
};

TEST_F(ProcessesTest, OneRowPerProcessWithPathOwnerAndDescription)
{
    const ListRows rows = CollectRows(CollectProcesses);
    // path is a reference to the fixture's strings, so the table compares against the paths set in
    // SetUp for this test.
    const struct {
        const char* caption;
        size_t count;
        const std::string& path;
        const char* owner;
        const char* description;
    } expected[] = {
        {"note.exe", 2, note_, "Lumora Test Works", "Versioned test program"},
        {"keynote.exe", 1, keynote_, "Lumora Test Works", "Versioned test program"},
        // Its strings lie under 040904B0 only.
        {"unicodetable.exe", 1, unicode_, "", ""},
    };
    for (const auto& e : expected) {
        const std::vector<ListRow> found = rowsNamed(rows, e.caption);
        // A wrong count stops the test here, before the per-row checks index into fewer rows than
        // expected.
        ASSERT_EQ(found.size(), e.count) << e.caption;
        for (const ListRow& row : found) {
            EXPECT_TRUE(SameTextIgnoringCase(row.sub1, e.path)) << row.sub1;
            EXPECT_EQ(row.sub2, e.owner) << e.caption;
            EXPECT_EQ(row.sub3, e.description) << e.caption;
        }
    }
    // The running test program must appear exactly once with its own path, and with an empty
    // owner.
    const std::string self = ExeDir() + "\\win_tests.exe";
    const std::vector<ListRow> selfRows = rowsNamed(rows, "win_tests.exe");
    ASSERT_EQ(selfRows.size(), 1u);
    EXPECT_TRUE(SameTextIgnoringCase(selfRows[0].sub1, self)) << selfRows[0].sub1;
    EXPECT_EQ(selfRows[0].sub2, "") << "the test program has no version resource";

    // Rows whose path is "-" have no module to read, so they must carry neither an owner nor a
    // description.
    for (const ListRow& row : rows) {
        if (row.sub1 == "-") {
            EXPECT_TRUE(row.sub2.empty() && row.sub3.empty()) << row.caption;
        }
    }
}

TEST_F(ProcessesTest, ModulePathByNameInUpperCaseOrADash)
{
    const DWORD note = children_[0]->id();
    // The module name is matched regardless of case: "NOTE.EXE" finds note.exe's path.
    EXPECT_TRUE(SameTextIgnoringCase(FindProcessModulePath("NOTE.EXE", note), note_));
    // Child 2 is keynote.exe; asking it for "note.exe" still returns its path, because containing
    // the name is enough here.
    EXPECT_TRUE(SameTextIgnoringCase(FindProcessModulePath("note.exe", children_[2]->id()), keynote_))
        << "a path that merely contains the name is taken";
    const std::string library = FindProcessModulePath("ntdll.dll", note);
    // Only the last ten characters, the backslash and the file name, are compared, so the library
    // may lie in any folder.
    EXPECT_TRUE(SameTextIgnoringCase(library.substr(library.size() - 10), "\\ntdll.dll")) << library;
    EXPECT_EQ(FindProcessModulePath("not-loaded-anywhere.dll", note), "-");

    // After the kill the same lookup must give "-" for the ended process.
    children_[3]->kill();
    EXPECT_EQ(FindProcessModulePath("unicodetable.exe", children_[3]->id()), "-") << "an ended process";
}

TEST_F(ProcessesTest, EndingByNameEndsEveryInstanceOfThatExecutableOnly)
{
    // Unlike the module lookup above, ending by name needs the whole executable name, in any case:
    // both note.exe instances end and keynote.exe is spared.
    EXPECT_TRUE(I_TerminateProcessByName("NOTE.exe"));
    EXPECT_TRUE(waitUntilEnded(*children_[0]));
    EXPECT_TRUE(waitUntilEnded(*children_[1]));
    // Starts at 1 so that a failed GetExitCodeProcess leaves a nonzero value and the check fails.
    DWORD code = 1;
    GetExitCodeProcess(children_[0]->handle(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(children_[2]->running()) << "keynote.exe only contains the name";
    EXPECT_TRUE(children_[3]->running());

    // Nothing left of that name: a failure.
    EXPECT_FALSE(I_TerminateProcessByName("note.exe"));
    // An empty name matches no process and also reports failure.
    EXPECT_FALSE(I_TerminateProcessByName(""));
    EXPECT_TRUE(children_[2]->running());
    EXPECT_TRUE(I_TerminateProcessByName("keynote.exe"));
    EXPECT_TRUE(waitUntilEnded(*children_[2]));
}

TEST_F(ProcessesTest, PropertiesShowNothingOfTheirOwn)
{
    BoxRecorder boxes;
    // The answer depends on the shell (wine's refuses the verb); no box either way.
    I_ShowFileProperties(nullptr, note_);
    // "-" is the text shown for a process without a module path; it must not raise a box either.
    I_ShowFileProperties(nullptr, "-");
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
