// With UTF-8 as the process code page (as the program's manifest asks), every
// name reaches the records exactly; the machine's programs and AutoRun entries
// come from both registry views and the user's own key; each action reaches
// only its own view; the editor keeps a file's encoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/TextEditor.h"
#include "inventory/AutoRun.h"
#include "inventory/InstalledPrograms.h"
#include "inventory/Processes.h"
#include "inventory/StartupFolder.h"
#include "platform/CodePage.h"
#include "tests/support/Fixtures.h"
#include "tests/support/WideRegistry.h"

using namespace fixtures;

namespace {

TEST(Utf8Names, TheProcessCodePageIsUtf8)
{
    // Everything below counts on the manifest this program shares with WinInfo.exe.
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST(Utf8Names, InstalledProgramsFromBothViewsAndTheUser)
{
    const std::wstring key = kWideUninstallKey + L"\\" + kWideTestName;
    const WideKey machine64(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY,
                            {{L"DisplayName", kWideTestName + L" 64"},
                             {L"UninstallString", L"C:\\u64.exe"},
                             {L"Publisher", L"\u0395\u03C4\u03B1\u03B9\u03C1\u03B5\u03AF\u03B1"}});
    const WideKey machine32(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY,
                            {{L"DisplayName", kWideTestName + L" 32"}, {L"UninstallString", L"C:\\u32.exe"}});
    const WideKey user(HKEY_CURRENT_USER, key, 0,
                       {{L"DisplayName", kWideTestName + L" user"}, {L"UninstallString", L"C:\\user.exe"}});

    std::vector<InstalledProgram> ours;
    for (const InstalledProgram& program : ReadInstalledPrograms())
        if (program.displayName.starts_with("WinInfoTest ")) ours.push_back(program);
    ASSERT_EQ(ours.size(), 3u);
    // The machine's 64-bit view, its 32-bit view, then the user's key.
    EXPECT_EQ(ours[0].displayName, kWideTestNameUtf8 + " 64");
    EXPECT_EQ(ours[0].publisher, "\xCE\x95\xCF\x84\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCE\xAF\xCE\xB1");
    EXPECT_EQ(ours[0].view, RegistryView::Bits64);
    EXPECT_EQ(ours[1].displayName, kWideTestNameUtf8 + " 32");
    EXPECT_EQ(ours[1].view, RegistryView::Bits32);
    EXPECT_EQ(ours[2].displayName, kWideTestNameUtf8 + " user");
    EXPECT_EQ(ours[2].root, HKEY_CURRENT_USER);
    for (const InstalledProgram& program : ours) {
        EXPECT_EQ(program.keyName, kWideTestName);
        EXPECT_EQ(InstalledProgramRow(program).texts.sub3, kWideTestNameUtf8);
    }

    // Force Delete of the 32-bit namesake leaves the other two alone.
    EXPECT_EQ(ForceDeleteUninstallKey(ours[1]), KeyDeletion::Deleted);
    EXPECT_FALSE(machine32.exists());
    EXPECT_TRUE(machine64.exists());
    EXPECT_TRUE(user.exists());
    EXPECT_EQ(ForceDeleteUninstallKey(ours[2]), KeyDeletion::Deleted);
    EXPECT_FALSE(user.exists());
    EXPECT_TRUE(machine64.exists());
}

TEST(Utf8Names, AutoRunShowsTheRealLocationOfThe32BitView)
{
    const std::wstring name = L"WinInfoTest \u0420\u0443\u0441";
    const std::string nameUtf8 = "WinInfoTest \xD0\xA0\xD1\x83\xD1\x81";
    const WideValue in64(HKEY_LOCAL_MACHINE, kWideRunKey, KEY_WOW64_64KEY, name, L"C:\\64.exe \u6F22");
    const WideValue in32(HKEY_LOCAL_MACHINE, kWideRunKey, KEY_WOW64_32KEY, name, L"C:\\32.exe");

    std::vector<AutoRunEntry> ours;
    for (const AutoRunEntry& entry : ReadAutoRunEntries())
        if (entry.name == nameUtf8) ours.push_back(entry);
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(AutoRunRow(ours[0]).texts,
              (ListRow{nameUtf8, "C:\\64.exe \xE6\xBC\xA2", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "1"}));
    EXPECT_EQ(AutoRunRow(ours[1]).texts,
              (ListRow{nameUtf8, "C:\\32.exe", "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "1"}));

    EXPECT_EQ(RemoveAutoRunValue(ours[1]), AutoRunRemoval::Removed);
    EXPECT_FALSE(in32.exists());
    EXPECT_TRUE(in64.exists());
}

TEST(Utf8Names, StartupFilesAndProcessesByTheirOwnNames)
{
    TempFolder folder("utf8 names");
    const std::string link = folder / (kWideTestNameUtf8 + ".lnk");
    MakeShortcut(link, HelperExe(), "\xCE\xB1\xCE\xB2", "\xE6\xBC\xA2\xE5\xAD\x97");
    const std::vector<StartupEntry> entries = ReadShortcutFolder(folder.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(StartupRow(entries[0]).texts,
              (ListRow{kWideTestNameUtf8 + ".lnk", HelperExe(), "\xCE\xB1\xCE\xB2", "\xE6\xBC\xA2\xE5\xAD\x97"}));

    // A process whose executable is named in Cyrillic.
    const std::string exe = folder / "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x86\xD0\xB5\xD1\x81\xD1\x81.exe";
    ASSERT_TRUE(CopyFileW(ToWide(HelperExe(), CP_UTF8).c_str(), ToWide(exe, CP_UTF8).c_str(), FALSE));
    ChildProcess child("\"" + exe + "\" --sleep 30000");
    const std::vector<RunningProcess> processes = ReadRunningProcesses();
    const auto it =
        std::find_if(processes.begin(), processes.end(), [&](const RunningProcess& p) { return p.id == child.id(); });
    ASSERT_NE(it, processes.end());
    EXPECT_EQ(it->exeName, "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x86\xD0\xB5\xD1\x81\xD1\x81.exe");
    child.kill();
}

// A file comes in as UTF-8 text whatever it was written in, and a save writes it
// back byte for byte unless the user's text needs more than its code page.
TEST(Utf8Names, TheEditorKeepsEachFilesEncoding)
{
    HWND parent = CreateWindowExA(0, "STATIC", "editor", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(parent);
    TTextEditor editor;
    editor.create(parent, 1, RECT{0, 0, 380, 260});
    TempFolder folder("encodings");
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC\r\n" +
                             kWideTestNameUtf8 + "\r\n";
    const std::string legacyText = "Gr\xC3\xBC\xC3\x9F"
                                   "e \xE2\x82\xAC\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
        FileEncoding encoding;
    } cases[] = {
        {"UTF-8", text, text, FileEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, text, FileEncoding::Utf8Bom},
        {"UTF-16", "\xFF\xFE" + Utf16ToBytes(Utf8ToUtf16(text), false), text, FileEncoding::Utf16Le},
        {"UTF-16 big-endian", "\xFE\xFF" + Utf16ToBytes(Utf8ToUtf16(text), true), text, FileEncoding::Utf16Be},
        // An earlier release's report: Windows-1252, not UTF-8.
        {"the legacy code page",
         "Gr\xFC\xDF"
         "e \x80\r\n",
         legacyText, FileEncoding::Legacy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "in.txt";
        WriteTextFile(path, c.bytes);
        ASSERT_TRUE(editor.LoadFromFile(path));
        EXPECT_EQ(editor.Text(), c.shown);
        EXPECT_EQ(editor.Encoding(), c.encoding);
        editor.SaveToFile(folder / "out.txt");
        EXPECT_EQ(ReadTextFile(folder / "out.txt"), c.bytes);
    }
    // The legacy file with a character its code page lacks is saved as UTF-8.
    WriteTextFile(folder / "in.txt", "Gr\xFC\xDF"
                                     "e\r\n");
    ASSERT_TRUE(editor.LoadFromFile(folder / "in.txt"));
    editor.SetText("Gr\xC3\xBC\xC3\x9F"
                   "e \xE6\xBC\xA2\r\n");
    editor.SaveToFile(folder / "out.txt");
    EXPECT_EQ(ReadTextFile(folder / "out.txt"), "Gr\xC3\xBC\xC3\x9F"
                                                "e \xE6\xBC\xA2\r\n");
    EXPECT_EQ(editor.Encoding(), FileEncoding::Utf8);

    // Search in any script and either case; the match is selected by the
    // control's own positions (UTF-16 units), not by bytes.
    editor.SetText("\xF0\x9F\x98\x80 \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xE6\xBC\xA2");
    editor.Select(0, 0);
    ASSERT_TRUE(editor.FindNext("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")); // "привет"
    DWORD start = 0, end = 0;
    SendMessageA(editor.handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u); // after the emoji (two units) and a space
    EXPECT_EQ(end, 9u);
    EXPECT_TRUE(editor.FindNext("\xE6\xBC\xA2"));
    EXPECT_FALSE(editor.FindNext("\xE6\xBC\xA2"));
    DestroyWindow(parent);
}

} // namespace
