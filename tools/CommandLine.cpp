#include "tools/CommandLine.h"

std::vector<ProgramCandidate> ProgramCandidates(std::string_view commandLine)
{
    std::vector<ProgramCandidate> candidates;
    size_t start = 0;
    while (start < commandLine.size() && (commandLine[start] == ' ' || commandLine[start] == '\t')) ++start;
    const std::string_view line = commandLine.substr(start);
    if (line.empty() || line.front() == '"' || line.find_first_of(" \t") == std::string_view::npos) return candidates;

    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
    candidates.push_back({std::string(trimmed), std::string(line.substr(trimmed.size()))});
    for (size_t pos = trimmed.size(); pos-- > 0;) {
        if (line[pos] != ' ' && line[pos] != '\t') continue;
        if (pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t') continue; // inside a run of blanks
        candidates.push_back({std::string(line.substr(0, pos)), std::string(line.substr(pos))});
    }
    return candidates;
}

std::string QuotedCommandLine(const ProgramCandidate& candidate)
{
    return "\"" + candidate.program + "\"" + candidate.arguments;
}
