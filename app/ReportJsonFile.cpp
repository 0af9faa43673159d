#include "app/ReportJsonFile.h"

#include <windows.h>

#include <climits>

#include "app/MsWinInfo.h"
#include "app/ReportJson.h"
#include "app/pages/PageTable.h"
#include "platform/Application.h"
#include "tools/Utils.h"

std::string AnsiToUtf8(std::string_view text)
{
    if (text.empty()) return {};
    if (text.size() > INT_MAX / 4) throw AppError("Text too long for the JSON report");
    const int length = static_cast<int>(text.size());
    // A multi-byte code page may join bytes into one character: convert whole texts, never byte by byte.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    if (wideLength == 0 || MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength) != wideLength)
        throw AppError("Cannot convert a text to UTF-8");
    const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(utf8Length), '\0');
    if (utf8Length == 0 || WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                                               nullptr) != utf8Length)
        throw AppError("Cannot convert a text to UTF-8");
    return utf8;
}

CivilDateTime UtcDateTime()
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return CivilDateTime{{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute, now.wSecond};
}

std::string ReportJsonText(const std::vector<ReportSection>& sections)
{
    std::vector<std::vector<std::string>> columns;
    for (const ReportSection& section : sections) {
        const PageEntry* page = nullptr;
        for (const PageEntry* entry : PageTable())
            if (section.caption == entry->caption) page = entry;
        if (!page) throw AppError("No page " + section.caption);
        std::vector<std::string>& captions = columns.emplace_back();
        for (const ListColumn& column : page->columns) captions.emplace_back(column.caption);
    }
    const ReportJsonHead head{ApplicationTitle(), ReleaseDateText(), ReportComputerName(sections), UtcDateTime()};
    return BuildReportJson(head, sections, columns, AnsiToUtf8);
}
