// The long form of full paths that the file functions take at any length.
#include <gtest/gtest.h>

#include <string>

#include "platform/ExtendedPath.h"

namespace {

TEST(ExtendedPath, DrivesAndSharesGetTheirLongFormsAndOthersStayAsTheyAre)
{
    const struct {
        const wchar_t* full;
        const wchar_t* extended;
    } cases[] = {
        {L"C:\\Data\\report.txt", L"\\\\?\\C:\\Data\\report.txt"},
        {L"z:\\", L"\\\\?\\z:\\"},
        {L"\\\\server\\share\\folder\\file.txt", L"\\\\?\\UNC\\server\\share\\folder\\file.txt"},
        {L"\\\\server\\share", L"\\\\?\\UNC\\server\\share"},
        // Already long, or a device: as they are.
        {L"\\\\?\\C:\\Data", L"\\\\?\\C:\\Data"},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},
        // Not full paths: nothing the prefix could mean.
        {L"\\\\", L"\\\\"},
        {L"\\\\\\share", L"\\\\\\share"},
        {L"\\Data\\file.txt", L"\\Data\\file.txt"},
        {L"C:relative.txt", L"C:relative.txt"},
        {L"1:\\x", L"1:\\x"},
        {L"relative\\file.txt", L"relative\\file.txt"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.full)));
        EXPECT_EQ(ExtendedLengthPath(c.full), c.extended);
    }
}

} // namespace
