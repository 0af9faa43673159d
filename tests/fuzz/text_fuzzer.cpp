// Feeds arbitrary bytes to the text parsers and checks what must always hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/ReportJson.h"
#include "tests/unit/StrictJson.h"
#include "tools/CommandLine.h"
#include "tools/Regional.h"
#include "tools/TextUtils.h"
#include "tools/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Every candidate is the line read up to some point, longest first.
    const auto candidates = ProgramCandidates(text);
    size_t previous = std::string::npos;
    for (const ProgramCandidate& candidate : candidates) {
        const std::string joined = candidate.program + candidate.arguments;
        if (text.find(joined) == std::string_view::npos) std::abort();
        if (candidate.program.size() >= previous) std::abort();
        previous = candidate.program.size();
    }

    // Arguments never hold more bytes than the line; every request the options make is complete.
    size_t total = 0;
    for (const std::string& argument : ProgramArguments(text)) total += argument.size();
    if (total > size) std::abort();
    const std::vector<std::string> arguments = ProgramArguments(text);
    const ProgramOptions options = ParseProgramOptions(arguments);
    if (options.mode == ProgramOptions::Mode::Report && options.reportPath.empty()) std::abort();
    if (options.mode == ProgramOptions::Mode::Invalid && options.error.empty()) std::abort();
    if (options.mode != ProgramOptions::Mode::Report && options.format != ReportFormat::Text) std::abort();

    const int tokens = I_TokenCount(text, ";");
    if (tokens < 0 || static_cast<size_t>(tokens) > size) std::abort();
    for (int index = 0; index <= 4; ++index) {
        const std::string field = I_GetCsvField(text, ';', index);
        if (field.size() > size) std::abort();
        if (field.find('"') != std::string::npos) std::abort();
    }

    // Any bytes make one valid JSON string, which a strict reader takes back:
    // well-formed input as it was, anything else as well-formed UTF-8.
    std::string json;
    AppendJsonString(json, text);
    const std::optional<JsonValue> back = StrictJsonReader::parse(json);
    if (!back || back->kind != JsonValue::Kind::String || !IsWellFormedUtf8(back->text)) std::abort();
    if (IsWellFormedUtf8(text) && back->text != text) std::abort();

    // A file's bytes of any encoding: UTF-16 and back is well-formed, exact for
    // well-formed input; a cut never leaves half a character on either side.
    const std::string roundTrip = Utf16ToUtf8(Utf8ToUtf16(text));
    if (!IsWellFormedUtf8(roundTrip)) std::abort();
    if (IsWellFormedUtf8(text) && roundTrip != text) std::abort();
    if (IsWellFormedUtf8(text)) {
        const size_t cut = Utf8CutBefore(text, size / 2);
        if (cut > size / 2 || !IsWellFormedUtf8(text.substr(0, cut)) || !IsWellFormedUtf8(text.substr(cut)))
            std::abort();
        if (!IsWellFormedUtf8(FirstCharacters(text, 3))) std::abort();
    }
    const bool bigEndian = DetectFileEncoding(text) == FileEncoding::Utf16Be;
    if (Utf16ToBytes(Utf16FromBytes(text, bigEndian), bigEndian) != text.substr(0, size & ~size_t{1})) std::abort();

    I_StrToIntDef(text, 0);
    I_AddBackslash(text);
    CivilDate date;
    if (ParseShortDate(text, MakeFixedFormatSettings("HH:mm:ss"), date) && !IsValidDate(date)) std::abort();
    return 0;
}
