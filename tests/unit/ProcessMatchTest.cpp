/*
 * Tests how running processes are matched by executable file name and ended. SameExecutable must
 * compare only the file name, whatever folder precedes it, and ignore case. EndEveryInstance walks
 * a process list in order, passes each matching id to a callback and reports whether every call
 * succeeded. A recording callback shows which ids were asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "inventory/ProcessMatch.h"

namespace {

TEST(ProcessMatch, SameExecutableMeansTheWholeFileNameInAnyCase)
{
    struct Case {
        const char* entry;
        const char* name;
        bool same;
    };
    // An empty name never matches, not even another empty name, and neither does a path ending in
    // a backslash. A name with a prefix, suffix or extra extension is a different file.
    const Case cases[] = {
        {"note.exe", "note.exe", true},
        {"NOTE.EXE", "note.exe", true},
        {"Note.Exe", "nOTE.eXE", true},
        {"C:\\Apps\\note.exe", "note.exe", true},
        {"note.exe", "C:\\Other\\NOTE.exe", true},
        {"keynote.exe", "note.exe", false},
        {"note.exe", "keynote.exe", false},
        {"note.exe.bak", "note.exe", false},
        {"C:\\note.exe\\keynote.exe", "note.exe", false},
        {"note", "note.exe", false},
        {"", "", false},
        {"note.exe", "", false},
        {"C:\\Apps\\", "C:\\Apps\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameExecutable(c.entry, c.name), c.same) << c.entry << " / " << c.name;
}

// A recording callback: it keeps every id it is asked to end and reports failure for the ids
// listed in failing.
struct Ending {
    std::vector<uint32_t> failing;
    std::vector<uint32_t> asked;
    bool operator()(uint32_t id)
    {
        asked.push_back(id);
        for (uint32_t f : failing)
            if (f == id) return false;
        return true;
    }
};

const std::vector<ProcessEntry> kProcesses = {
    {4, "note.exe"}, {8, "keynote.exe"}, {12, "NOTE.EXE"}, {16, "explorer.exe"}, {20, "notepad.exe"},
};

TEST(ProcessMatch, EndsEveryInstanceAndNothingElse)
{
    Ending ending;
    // std::ref makes the function call this very object, so its record stays readable here even if
    // the callable is copied.
    EXPECT_TRUE(EndEveryInstance(kProcesses, "note.exe", std::ref(ending)));
    EXPECT_EQ(ending.asked, (std::vector<uint32_t>{4, 12}));
}

TEST(ProcessMatch, AnyFailureIsReportedWhereverItComes)
{
    // A failure on the first or the last match still lets the other match be asked, and the
    // overall result is false.
    for (uint32_t failing : {4u, 12u}) {
        Ending ending{{failing}, {}};
        EXPECT_FALSE(EndEveryInstance(kProcesses, "note.exe", std::ref(ending))) << "failing " << failing;
        EXPECT_EQ(ending.asked, (std::vector<uint32_t>{4, 12})) << "the others are still ended";
    }
}

TEST(ProcessMatch, NoMatchIsAFailure)
{
    Ending ending;
    // No matching process, an empty list or an empty name each count as a failure, and the
    // callback is never called.
    EXPECT_FALSE(EndEveryInstance(kProcesses, "gone.exe", std::ref(ending)));
    EXPECT_FALSE(EndEveryInstance({}, "note.exe", std::ref(ending)));
    EXPECT_FALSE(EndEveryInstance(kProcesses, "", std::ref(ending)));
    EXPECT_TRUE(ending.asked.empty());
}

} // namespace
