// Splitting command lines taken from the registry. Pure code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProgramCandidate {
    std::string program;   // the text before a blank (or the whole line)
    std::string arguments; // the rest, from that blank on
};

// For an unquoted command line with blanks: every way to read a program path
// from its start, longest first (the whole line, then the text before each
// blank). Empty for a quoted line or one without blanks.
std::vector<ProgramCandidate> ProgramCandidates(std::string_view commandLine);

// The command line with Program in double quotes, so that nothing shorter can be taken for it.
std::string QuotedCommandLine(const ProgramCandidate& candidate);

// The arguments of a program's own command line (as GetCommandLine gives it),
// the program name left out, split by the C runtime's rules: blanks separate,
// double quotes group, backslashes escape only before a double quote.
std::vector<std::string> ProgramArguments(std::string_view commandLine);

// The report's form: text for a person to read, JSON for a program.
enum class ReportFormat { Text, Json };

// What the program was asked to do by its arguments.
struct ProgramOptions {
    enum class Mode { Window, Report, Usage, Invalid };
    Mode mode = Mode::Window;
    std::string reportPath;                   // Mode::Report
    ReportFormat format = ReportFormat::Text; // Mode::Report
    std::string error;                        // Mode::Invalid: a one-line reason
};

// No arguments: the window. "/report PATH [/format:text|json]" (the switch
// before or after PATH): the report file only. "/?": the usage. Options and
// format names are case-insensitive and may start with "-" instead of "/".
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);
