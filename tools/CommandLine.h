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
