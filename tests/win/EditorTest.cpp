// The notepad's editor control in this process: files in and out byte for byte,
// the modified flag and undo, lines, selected lines, search and the caret event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/TextEditor.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// Each test gets a new hidden parent window, an editor inside it, a fresh temporary folder and a
// list of every caret event since SetUp.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The predefined STATIC class needs no registration. The window is never shown, and the
        // tests send messages to the editor directly.
        parent_ = CreateWindowExA(0, "STATIC", "editor test", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(parent_);
        editor_.create(parent_, 1, RECT{0, 0, 480, 260});
        // The handler is attached after create, so only events after creation are recorded, as
        // (line, column) pairs.
        editor_.OnStatus = [this](int line, int column) { status_.push_back({line, column}); };
    }
    // Destroying the parent also destroys the editor window, since Win32 destroys child windows
    // with their parent.
    void TearDown() override { DestroyWindow(parent_); }

    // Text always goes in through a real file, in.txt, which is rewritten on each call. This makes
    // every test use LoadFromFile's reading path.
    void load(const std::string& text)
    {
        const std::string path = folder_ / "in.txt";
        WriteTextFile(path, text);
        ASSERT_TRUE(editor_.LoadFromFile(path));
    }
    // Reads the control's own selection offsets with EM_GETSEL, independently of the editor's
    // Selection().
    std::pair<DWORD, DWORD> selection() const
    {
        DWORD start = 0, end = 0;
        SendMessageA(editor_.handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    TempFolder folder_{"editor"};
    HWND parent_ = nullptr;
    TTextEditor editor_;
    std::vector<std::pair<int, int>> status_;
};

// Holds bytes 1 to 255, with CR LF added after every 32nd byte (32, 64 … 224) to keep lines short.
// Zero is left out.
std::string allAnsiBytes()
{
    std::string text;
    for (int c = 1; c < 256; ++c) {
        text += static_cast<char>(c);
        if (c % 32 == 0) text += "\r\n";
    }
    return text;
}

// Each line is "Line N " padded to the width with a letter that depends on N, then CR LF. Example:
// manyLines(1500, 70) is 1500 * 72 = 108000 bytes.
std::string manyLines(int count, std::size_t width)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "Line " + std::to_string(i) + " ";
        line.resize(width, static_cast<char>('a' + i % 26));
        text += line + "\r\n";
    }
    return text;
}

TEST_F(Editor, SavingWritesBackTheBytesItLoaded)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"lines with CR LF", "first\r\nsecond\r\n\r\nfourth"},
        {"ends with a line end", "one\r\ntwo\r\n"},
        {"tabs and blanks at line ends", "a\tb  \r\n\t\r\n   "},
        {"every ANSI byte but zero", allAnsiBytes()},
        {"more than one piece", manyLines(1500, 70)},
        {"a line longer than 64 KiB", std::string(70000, 'x') + "\r\nend"},
        {"large pieces, one line longer than a piece",
         manyLines(6000, 70) + std::string(300000, 'z') + "\r\n" + manyLines(3000, 40)},
    };
    // Every case loads into the same editor, so each case also checks that a new load leaves
    // nothing of the previous text.
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        load(text);
        // Comparing lengths first gives a readable failure before the byte-for-byte check.
        EXPECT_EQ(editor_.Text().size(), text.size());
        const std::string out = folder_ / "out.txt";
        editor_.SaveToFile(out);
        // Using EXPECT_TRUE on == rather than EXPECT_EQ keeps a failure from printing texts of
        // several hundred kilobytes.
        EXPECT_TRUE(ReadTextFile(out) == text) << "the saved file differs";
        // A successful save clears the modified flag.
        EXPECT_FALSE(editor_.Modified());
    }
}

TEST_F(Editor, AFileThatCannotBeReadIsAnErrorAndSavingWhereNoFileCanBeIsToo)
{
    EXPECT_THROW(editor_.LoadFromFile(folder_ / "missing.txt"), std::exception);
    EXPECT_THROW(editor_.SaveToFile(folder_ / "no such folder\\out.txt"), std::exception);
}

// A save is whole or nothing: a file that cannot be replaced keeps its bytes,
// and nothing is left beside it.
TEST_F(Editor, ASaveThatCannotBeDoneLeavesTheOldFileWhole)
{
    // The editor holds text, so the failures below come from the targets and not from an empty
    // editor.
    load("new text\r\n");
    const std::string readOnly = folder_ / "read-only.txt";
    WriteTextFile(readOnly, "old read-only text");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string held = folder_ / "held.txt";
    WriteTextFile(held, "old held text");
    // held.txt stays held by holder until the end of the test, covering both targets in the loop.
    FileHolder holder(held);
    for (const auto& [target, old] :
         {std::pair{readOnly, std::string("old read-only text")}, std::pair{held, std::string("old held text")}}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(editor_.SaveToFile(target), std::exception);
        // Only the read-only file's contents are read back. The held file is checked only by the
        // folder listing below.
        if (target == readOnly) {
            EXPECT_EQ(ReadTextFile(target), old);
        }
    }
    // Clearing the attribute lets the temporary folder and its files be removed afterwards.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    // Lists every entry that is not a directory, so "." and ".." are skipped.
    HANDLE search = FindFirstFileA((folder_ / "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    // in.txt comes from load(). Any further name, such as a temporary file left by a failed save,
    // fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"held.txt", "in.txt", "read-only.txt"})) << "no temporary file stays";
}

TEST_F(Editor, ClearingTheModifiedFlagAlsoForgetsUndo)
{
    load("text\r\n");
    EXPECT_FALSE(editor_.Modified());
    EXPECT_FALSE(editor_.CanUndo()) << "the loaded text is not an edit";
    editor_.SetText("changed\r\n");
    EXPECT_TRUE(editor_.Modified());
    EXPECT_TRUE(editor_.CanUndo());
    // Clearing the flag also empties the undo history, so the WM_UNDO below must leave the text as
    // it is.
    editor_.SetModified(false);
    EXPECT_FALSE(editor_.Modified());
    EXPECT_FALSE(editor_.CanUndo());
    SendMessageA(editor_.handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(editor_.Text(), "changed\r\n");

    // NewFile empties the text, takes the name as given and clears the modified flag.
    editor_.NewFile("C:\\NEW.TXT");
    EXPECT_EQ(editor_.Text(), "");
    EXPECT_EQ(editor_.FileName(), "C:\\NEW.TXT");
    EXPECT_FALSE(editor_.Modified());
}

TEST_F(Editor, ReadOnlyRefusesTyping)
{
    load("abc");
    editor_.SetReadOnly(true);
    // After a load the caret is at offset 0, so once typing is allowed the character goes first:
    // "xabc".
    SendMessageA(editor_.handle(), WM_CHAR, 'x', 0);
    EXPECT_EQ(editor_.Text(), "abc");
    EXPECT_FALSE(editor_.Modified());
    editor_.SetReadOnly(false);
    SendMessageA(editor_.handle(), WM_CHAR, 'x', 0);
    EXPECT_EQ(editor_.Text(), "xabc");
    EXPECT_TRUE(editor_.Modified());
}

TEST_F(Editor, LinesAreCountedAndReadFromOne)
{
    load("first\r\n\r\nthird line\r\nlast");
    EXPECT_EQ(editor_.LineCount(), 4);
    EXPECT_EQ(editor_.Line(1), "first");
    EXPECT_EQ(editor_.Line(2), "");
    EXPECT_EQ(editor_.Line(3), "third line");
    EXPECT_EQ(editor_.Line(4), "last");
    // Lines are counted from 1. Any number outside 1 to LineCount gives an empty string rather
    // than failing.
    EXPECT_EQ(editor_.Line(0), "");
    EXPECT_EQ(editor_.Line(5), "");
    load("one\r\n");
    EXPECT_EQ(editor_.LineCount(), 2) << "a final line end starts an empty last line";
    load(std::string(70000, 'y'));
    EXPECT_EQ(editor_.Line(1).size(), 70000u);
}

TEST_F(Editor, SelectedLinesRunFromTheFirstToTheLastTouched)
{
    // Offsets into "l1\r\nline2\r\nline3\r\nl4": line 2 starts at 4, line 3 at 11, line 4 at 18.
    load("l1\r\nline2\r\nline3\r\nl4");
    // Each case gives a selection range, whether anything is selected, and the first and last
    // lines expected.
    struct Case {
        int start, end;
        bool any;
        int first, last;
    };
    const Case cases[] = {
        {6, 6, false, 2, 2},  // a caret only
        {5, 8, true, 2, 2},   // within one line
        {1, 13, true, 1, 3},  // across three lines
        {4, 11, true, 2, 2},  // whole line 2, ending where line 3 starts
        {4, 18, true, 2, 3},  // whole lines 2 and 3
        {11, 20, true, 3, 4}, // to the end of the text
    };
    for (const Case& c : cases) {
        editor_.Select(c.start, c.end);
        const SelectedLines lines = editor_.Selection();
        EXPECT_EQ(lines.any, c.any) << c.start << ".." << c.end;
        EXPECT_EQ(lines.first, c.first) << c.start << ".." << c.end;
        EXPECT_EQ(lines.last, c.last) << c.start << ".." << c.end;
    }
}

TEST_F(Editor, SearchGoesForwardSelectsTheMatchAndLeavesTheSelectionWhenNotFound)
{
    // "alpha beta\r\n" is 12 characters, so the matches sit at 6..10 and 12..16. The second line
    // is 12 more characters, which puts the last "beta" at 24..28.
    load("alpha beta\r\nBETA gamma\r\nbeta");
    editor_.Select(0, 0);
    ASSERT_TRUE(editor_.FindNext("beta"));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{6, 10}));
    ASSERT_TRUE(editor_.FindNext("beta")) << "letters match in either case";
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{12, 16}));
    ASSERT_TRUE(editor_.FindNext("beta"));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{24, 28}));
    EXPECT_FALSE(editor_.FindNext("beta")) << "forward only: nothing after the last one";
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{24, 28}));
    editor_.Select(0, 0);
    EXPECT_FALSE(editor_.FindNext("delta"));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 0}));
    // An empty search text finds nothing.
    EXPECT_FALSE(editor_.FindNext(""));
}

TEST_F(Editor, SearchTakesUpTo255CharactersAndRefusesLonger)
{
    const std::string needle(255, 'q');
    // The text holds 256 q's in a row, so the refused 256-character search below would match if it
    // were tried. The 255-character needle starts after "start\r\n", at 7, and ends at 7 + 255 =
    // 262.
    load("start\r\n" + needle + "q end");
    editor_.Select(0, 0);
    ASSERT_TRUE(editor_.FindNext(needle));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{7, 262}));
    editor_.Select(0, 0);
    EXPECT_FALSE(editor_.FindNext(needle + "q")) << "256 characters are more than a search takes";
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST_F(Editor, TheCaretEventFollowsTheCaret)
{
    load("ab\r\ncdef\r\ng");
    status_.clear();
    editor_.Select(6, 6);
    ASSERT_FALSE(status_.empty());
    EXPECT_EQ(status_.back(), (std::pair<int, int>{2, 3}));
    SendMessageA(editor_.handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(status_.back(), (std::pair<int, int>{3, 2})) << "line 3 has one character: the caret stops after it";
    SendMessageA(editor_.handle(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(status_.back(), (std::pair<int, int>{3, 1}));
    SendMessageA(editor_.handle(), WM_CHAR, 'z', 0);
    EXPECT_EQ(status_.back(), (std::pair<int, int>{3, 2}));
    const std::size_t events = status_.size();
    SendMessageA(editor_.handle(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(editor_.handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(status_.size(), events + 2);
    editor_.Select(2, 2);
    EXPECT_EQ(status_.back(), (std::pair<int, int>{1, 3}));
    EXPECT_EQ(status_.size(), events + 3);
    editor_.Select(2, 2);
    EXPECT_EQ(status_.size(), events + 3) << "no event when the caret stays";
}

TEST_F(Editor, OverwriteModeReplacesTheCharacterUnderTheCaret)
{
    // X and Y replace b and c. Z arrives at the line end and is inserted before CR LF instead of
    // replacing it.
    load("abc\r\nd");
    editor_.Select(1, 1);
    editor_.SetOverwrite(true);
    SendMessageA(editor_.handle(), WM_CHAR, 'X', 0);
    SendMessageA(editor_.handle(), WM_CHAR, 'Y', 0);
    SendMessageA(editor_.handle(), WM_CHAR, 'Z', 0);
    EXPECT_EQ(editor_.Text(), "aXYZ\r\nd") << "the line end is not overwritten";
    editor_.SetOverwrite(false);
    editor_.Select(0, 0);
    SendMessageA(editor_.handle(), WM_CHAR, '-', 0);
    EXPECT_EQ(editor_.Text(), "-aXYZ\r\nd");
}

TEST_F(Editor, ThePrinterFontIsCourierNew8PointForTheDevicesResolution)
{
    // Only the memory DC is used, so the screen DC is released at once.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const UniqueFont font = editor_.CreateFontFor(dc);
    LOGFONTA info{};
    GetObjectA(font.get(), sizeof info, &info);
    EXPECT_STREQ(info.lfFaceName, "Courier New");
    // The negative height is a character height: 8 points times the DC's vertical pixels per inch,
    // divided by 72.
    EXPECT_EQ(info.lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
    HGDIOBJ old = SelectObject(dc, font.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // In TEXTMETRIC this bit set means variable pitch, so a fixed-pitch font must have it clear.
    EXPECT_FALSE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit set means variable pitch";
    SIZE narrow{}, wide{};
    GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
    GetTextExtentPoint32A(dc, "WWWW", 4, &wide);
    // Equal widths for the narrowest and widest letters confirm that every character takes the
    // same width.
    EXPECT_EQ(narrow.cx, wide.cx);
    SelectObject(dc, old);
    DeleteDC(dc);
}

} // namespace
