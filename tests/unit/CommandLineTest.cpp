/*
 * Tests the command-line helpers against tables of lines and expected results. ProgramCandidates
 * cuts an unquoted line at its blanks into possible program paths, longest first, keeping the rest
 * as arguments. QuotedCommandLine rebuilds one candidate with its program quoted. ProgramArguments
 * splits a whole line into arguments after the program name, and ParseProgramOptions turns those
 * arguments into a mode, a report path, a format and an error text.
 */
#include <gtest/gtest.h>

#include "tools/CommandLine.h"

namespace {

// Keeps only the program part of each candidate, so a whole list can be compared in one check.
std::vector<std::string> programs(const char* line)
{
    std::vector<std::string> result;
    for (const ProgramCandidate& c : ProgramCandidates(line)) result.push_back(c.program);
    return result;
}

TEST(CommandLine, CandidatesAreLongestFirst)
{
    // The line has two blanks, so three candidates are expected: the whole line, the line cut
    // before " /S", and the line cut before " Files".
    EXPECT_EQ(programs("C:\\Program Files\\Foo\\uninst.exe /S"),
              (std::vector<std::string>{"C:\\Program Files\\Foo\\uninst.exe /S", "C:\\Program Files\\Foo\\uninst.exe",
                                        "C:\\Program"}));
    const auto candidates = ProgramCandidates("C:\\Program Files\\Foo\\uninst.exe /S");
    // The arguments keep the blank that separated them; QuotedCommandLine appends them as they are
    // after the quoted program.
    EXPECT_EQ(candidates[1].arguments, " /S");
    EXPECT_EQ(QuotedCommandLine(candidates[1]), "\"C:\\Program Files\\Foo\\uninst.exe\" /S");
}

// No candidates are expected for an empty line, a line with no blank, a line that starts with a
// quote, or a line of only blanks.
TEST(CommandLine, NothingToResolve)
{
    EXPECT_TRUE(ProgramCandidates("").empty());
    EXPECT_TRUE(ProgramCandidates("notepad.exe").empty());
    EXPECT_TRUE(ProgramCandidates("\"C:\\Program Files\\a.exe\" /x").empty());
    EXPECT_TRUE(ProgramCandidates("   ").empty());
}

TEST(CommandLine, RunsOfBlanksAndTrailingBlanks)
{
    // A run of two blanks is one cut point and a trailing blank is dropped, so "a  b " gives only
    // "a  b" and "a"; leading blanks are skipped.
    EXPECT_EQ(programs("a  b "), (std::vector<std::string>{"a  b", "a"}));
    const auto candidates = ProgramCandidates("  MsiExec.exe /X{1234}");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[1].program, "MsiExec.exe");
    EXPECT_EQ(candidates[1].arguments, " /X{1234}");
}

} // namespace

namespace {

using Mode = ProgramOptions::Mode;

TEST(ProgramArguments, SplitLikeTheCRuntime)
{
    const struct {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"WinInfo.exe", {}},
        {"\"C:\\Program Files\\WinInfo.exe\"   ", {}},
        {"\"C:\\Program Files\\WinInfo.exe\" /report C:\\out.txt", {"/report", "C:\\out.txt"}},
        {"WinInfo.exe /report \"C:\\My Reports\\out.txt\"", {"/report", "C:\\My Reports\\out.txt"}},
        {"WinInfo.exe \"C:\\dir\\\\\" next", {"C:\\dir\\", "next"}},
        {"WinInfo.exe a\\\"b \"c\"\"d\" \"\"", {"a\"b", "c\"d", ""}},
        {"WinInfo.exe C:\\a\\b\\\t x", {"C:\\a\\b\\", "x"}},
    };
    // The line is printed with a failure so the case that broke is named.
    for (const auto& c : cases) EXPECT_EQ(ProgramArguments(c.line), c.arguments) << c.line;
}

TEST(ProgramOptions, WhatTheArgumentsAsk)
{
    constexpr auto Text = ReportFormat::Text;
    constexpr auto Json = ReportFormat::Json;
    const auto bad = [](const std::string& value) {
        return "Unknown report format \"" + value + "\": the formats are text and json";
    };
    // Switches match with / or - in any case. /report must come first and needs a file name that
    // is not a /format switch. One /format:NAME may come before or after the path, and a second
    // one is an unexpected argument.
    const struct {
        std::vector<std::string> arguments;
        Mode mode;
        std::string path;
        std::string error;
        // Defaults to Text, so report cases that name no format check the default.
        ReportFormat format = ReportFormat::Text;
    } cases[] = {
        {{}, Mode::Window, "", ""},
        {{"/report", "C:\\WinInfo.TXT"}, Mode::Report, "C:\\WinInfo.TXT", ""},
        {{"-REPORT", "out.txt"}, Mode::Report, "out.txt", ""},
        {{"/report", "out.json", "/format:json"}, Mode::Report, "out.json", "", Json},
        {{"/report", "/FORMAT:Json", "out.json"}, Mode::Report, "out.json", "", Json},
        {{"/report", "out.txt", "-format:TEXT"}, Mode::Report, "out.txt", "", Text},
        {{"/?"}, Mode::Usage, "", ""},
        {{"-?"}, Mode::Usage, "", ""},
        {{"/report"}, Mode::Invalid, "", "Missing file name after /report"},
        {{"/report", ""}, Mode::Invalid, "", "Missing file name after /report"},
        {{"/report", "/format:json"}, Mode::Invalid, "", "Missing file name after /report"},
        {{"/report", "a.txt", "b.txt"}, Mode::Invalid, "", "Unexpected argument: b.txt"},
        {{"/report", "a.txt", "/format:json", "/format:text"}, Mode::Invalid, "", "Unexpected argument: /format:text"},
        {{"/report", "a.txt", "/format:xml"}, Mode::Invalid, "", bad("xml")},
        {{"/report", "a.txt", "/format:"}, Mode::Invalid, "", bad("")},
        {{"/report", "a.txt", "/format:jsonx"}, Mode::Invalid, "", bad("jsonx")},
        {{"/report", "a.txt", "/format", "json"}, Mode::Invalid, "", "Unexpected argument: /format"},
        {{"/format:json", "/report", "a.txt"}, Mode::Invalid, "", "Unknown argument: /format:json"},
        {{"/?", "x"}, Mode::Invalid, "", "Unexpected argument: x"},
        {{"/reports", "a.txt"}, Mode::Invalid, "", "Unknown argument: /reports"},
        {{"C:\\WinInfo.TXT"}, Mode::Invalid, "", "Unknown argument: C:\\WinInfo.TXT"},
    };
    for (const auto& c : cases) {
        const ProgramOptions options = ParseProgramOptions(c.arguments);
        EXPECT_EQ(options.mode, c.mode) << testing::PrintToString(c.arguments);
        EXPECT_EQ(options.reportPath, c.path);
        EXPECT_EQ(options.error, c.error);
        // The format is compared only for Report cases, because the other cases expect no
        // particular format.
        if (c.mode == Mode::Report) {
            EXPECT_EQ(options.format, c.format) << testing::PrintToString(c.arguments);
        }
    }
}

} // namespace
