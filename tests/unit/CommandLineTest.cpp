#include <gtest/gtest.h>

#include "tools/CommandLine.h"

namespace {

std::vector<std::string> programs(const char* line)
{
    std::vector<std::string> result;
    for (const ProgramCandidate& c : ProgramCandidates(line)) result.push_back(c.program);
    return result;
}

TEST(CommandLine, CandidatesAreLongestFirst)
{
    EXPECT_EQ(programs("C:\\Program Files\\Foo\\uninst.exe /S"),
              (std::vector<std::string>{"C:\\Program Files\\Foo\\uninst.exe /S", "C:\\Program Files\\Foo\\uninst.exe",
                                        "C:\\Program"}));
    const auto candidates = ProgramCandidates("C:\\Program Files\\Foo\\uninst.exe /S");
    EXPECT_EQ(candidates[1].arguments, " /S");
    EXPECT_EQ(QuotedCommandLine(candidates[1]), "\"C:\\Program Files\\Foo\\uninst.exe\" /S");
}

TEST(CommandLine, NothingToResolve)
{
    EXPECT_TRUE(ProgramCandidates("").empty());
    EXPECT_TRUE(ProgramCandidates("notepad.exe").empty());
    EXPECT_TRUE(ProgramCandidates("\"C:\\Program Files\\a.exe\" /x").empty());
    EXPECT_TRUE(ProgramCandidates("   ").empty());
}

TEST(CommandLine, RunsOfBlanksAndTrailingBlanks)
{
    EXPECT_EQ(programs("a  b "), (std::vector<std::string>{"a  b", "a"}));
    const auto candidates = ProgramCandidates("  MsiExec.exe /X{1234}");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[1].program, "MsiExec.exe");
    EXPECT_EQ(candidates[1].arguments, " /X{1234}");
}

} // namespace
