/*
 * Splits command lines in two ways. ProgramCandidates and QuotedCommandLine handle an unquoted
 * command line whose program path may contain blanks: each candidate cuts the line at one blank,
 * and quoting a candidate's program fixes that reading. ProgramArguments splits the program's own
 * command line into arguments, skipping the program name. ParseProgramOptions turns those
 * arguments into a mode, with reportOptions reading what follows /report.
 */
#include "tools/CommandLine.h"

#include <utility>

// Leading blanks are skipped first. The first candidate is the line without its trailing blanks;
// then, scanning right to left, each blank that follows a non-blank gives one more cut.
// "C:\Program Files\a.exe x" gives the whole line, then "C:\Program Files\a.exe" with " x", then
// "C:\Program" with " Files\a.exe x".
std::vector<ProgramCandidate> ProgramCandidates(std::string_view commandLine)
{
    std::vector<ProgramCandidate> candidates;
    size_t start = 0;
    while (start < commandLine.size() && (commandLine[start] == ' ' || commandLine[start] == '\t')) ++start;
    const std::string_view line = commandLine.substr(start);
    // Trailing blanks count here, so "a.exe " still yields one candidate: "a.exe" with the
    // arguments " ".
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
    // The arguments keep their leading blank, so {"C:\Program Files\a.exe", " x"} becomes
    // "\"C:\Program Files\a.exe\" x".
    return "\"" + candidate.program + "\"" + candidate.arguments;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// ASCII letters only; every other byte is left as it is.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// lowerName must already be in lowercase; only text is folded.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerName)
{
    if (text.size() != lowerName.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (lowerAscii(text[i]) != lowerName[i]) return false;
    return true;
}

// An exact match: "/helpme" is not "help".
bool isOption(const std::string& argument, std::string_view name)
{
    return argument.size() == name.size() + 1 && (argument[0] == '/' || argument[0] == '-') &&
           equalsIgnoringCase(std::string_view(argument).substr(1), name);
}

// "/format:VALUE": true, with VALUE in Value.
bool isFormatSwitch(const std::string& argument, std::string& value)
{
    constexpr std::string_view name = "format:";
    // "/format:" with nothing after it returns true with an empty value, which reportOptions then
    // rejects as an unknown format.
    if (argument.size() < name.size() + 1 || (argument[0] != '/' && argument[0] != '-') ||
        !equalsIgnoringCase(std::string_view(argument).substr(1, name.size()), name))
        return false;
    value = argument.substr(name.size() + 1);
    return true;
}

ProgramOptions invalid(std::string error)
{
    ProgramOptions options;
    options.mode = ProgramOptions::Mode::Invalid;
    options.error = std::move(error);
    return options;
}

// The arguments after "/report": one file name and at most one format switch.
ProgramOptions reportOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    bool haveFile = false, haveFormat = false;
    // Index 0 is the /report switch itself. Only the first format switch is read as one: "/report
    // a /format:text /format:json" fails with "Unexpected argument: /format:json".
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (!haveFormat && isFormatSwitch(argument, value)) {
            haveFormat = true;
            if (equalsIgnoringCase(value, "text"))
                options.format = ReportFormat::Text;
            else if (equalsIgnoringCase(value, "json"))
                options.format = ReportFormat::Json;
            else
                return invalid("Unknown report format \"" + value + "\": the formats are text and json");
        } else if (!haveFile && !argument.empty()) {
            haveFile = true;
            options.reportPath = argument;
        } else if (!haveFile) {
            // An empty argument before any file name ends the loop, so the result is "Missing file
            // name".
            break; // an empty file name
        } else {
            return invalid("Unexpected argument: " + argument);
        }
    }
    if (!haveFile) return invalid("Missing file name after " + arguments[0]);
    options.mode = ProgramOptions::Mode::Report;
    return options;
}

} // namespace

std::vector<std::string> ProgramArguments(std::string_view line)
{
    size_t pos = 0;
    // The program name: quotes group, no escapes.
    bool quoted = false;
    // Backslashes get no special meaning in the program name, unlike in the arguments below.
    while (pos < line.size() && (quoted || !isBlank(line[pos]))) {
        if (line[pos] == '"') quoted = !quoted;
        ++pos;
    }

    std::vector<std::string> arguments;
    while (true) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        std::string argument;
        quoted = false;
        while (pos < line.size() && (quoted || !isBlank(line[pos]))) {
            size_t backslashes = 0;
            while (pos < line.size() && line[pos] == '\\') {
                ++backslashes;
                ++pos;
            }
            // 2n backslashes before a quote give n backslashes and toggle quoting; 2n+1 give n
            // backslashes and a literal quote. For example, a\\"b c" yields a\b c.
            if (pos < line.size() && line[pos] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                    argument += '"'; // "" inside quotes is one quote
                    ++pos;
                } else {
                    quoted = !quoted;
                }
                ++pos;
            } else {
                argument.append(backslashes, '\\');
                // If the byte after the backslashes is a blank outside quotes, it is not consumed,
                // and the argument ends there.
                if (pos < line.size() && (quoted || !isBlank(line[pos]))) argument += line[pos++];
            }
        }
        // A quoted empty argument, "", is kept as an empty string, which reportOptions treats as a
        // missing file name.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    // No arguments leaves the default Window mode.
    if (arguments.empty()) return options;
    const std::string& first = arguments[0];
    if (isOption(first, "?") || isOption(first, "h") || isOption(first, "help")) {
        options.mode = ProgramOptions::Mode::Usage;
    } else if (isOption(first, "report")) {
        return reportOptions(arguments);
    } else {
        options.mode = ProgramOptions::Mode::Invalid;
        options.error = "Unknown argument: " + first;
        return options;
    }
    // The usage switches take no further argument; any extra one makes the options invalid.
    if (arguments.size() > 1) {
        options.mode = ProgramOptions::Mode::Invalid;
        options.error = "Unexpected argument: " + arguments[1];
    }
    return options;
}
