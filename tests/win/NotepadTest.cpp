// The notepad window in this process: its menus and shortcuts (menus cannot be
// read from another process under wine), the caption forms, and the question
// before unsaved changes would be dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notepad/NotepadIds.h"
#include "notepad/Qnotepad.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// An item without text, such as a separator, leaves the zeroed buffer empty, so the result is "".
std::string itemText(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Takes a local wall-clock time, converts it to UTC file time and sets only the last-write time;
// the creation and access times are passed as null and stay as they are. The 0 in the SYSTEMTIME
// is the day of the week, which the conversion ignores.
void setLastWrite(const std::string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME local{year, month, 0, day, hour, minute, 0, 0};
    FILETIME localTime{}, utc{};
    SystemTimeToFileTime(&local, &localTime);
    LocalFileTimeToFileTime(&localTime, &utc);
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; OPEN_EXISTING means a missing file
    // fails the assertion instead of being created.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
}

std::string caption(const TfNotePad& form)
{
    char text[512] = {};
    GetWindowTextA(form.handle(), text, sizeof text);
    return text;
}

// The File menu has eleven entries, three of them separators; a table entry with id 0 marks a
// separator and is checked through MF_SEPARATOR instead of an id. The text after a tab is the
// shortcut shown beside the caption.
TEST(Notepad, MenusCarryTheirCaptionsAndShortcuts)
{
    TfNotePad form;
    HMENU bar = form.menu();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(itemText(bar, 0), "&File");
    EXPECT_EQ(itemText(bar, 1), "Options");
    const std::vector<std::pair<std::string, int>> file = {
        {"&New ...\tCtrl+N", np::Opt_New},
        {"&Open ...\tCtrl+O", np::Opt_Open},
        {"&Save\tCtrl+S", np::Opt_Save},
        {"Save &As ...", np::Opt_SaveAs},
        {"Save as ZIP (encrypted) ...", np::SaveasZIPencrypted1},
        {"", 0},
        {"&Print...\tCtrl+P", np::Print1},
        {"", 0},
        {"Properties...", np::Properties1},
        {"", 0},
        {"E&xit", np::Opt_Exit},
    };
    HMENU fileMenu = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(fileMenu), static_cast<int>(file.size()));
    for (int i = 0; i < static_cast<int>(file.size()); ++i) {
        EXPECT_EQ(itemText(fileMenu, i), file[i].first);
        if (file[i].second) {
            EXPECT_EQ(static_cast<int>(GetMenuItemID(fileMenu, i)), file[i].second);
        } else {
            EXPECT_TRUE(GetMenuState(fileMenu, i, MF_BYPOSITION) & MF_SEPARATOR) << i;
        }
    }
    HMENU options = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(options), 1);
    EXPECT_EQ(itemText(options, 0), "Read Only ...\tCtrl+R");

    // The shortcuts the keys give.
    std::vector<ACCEL> keys(static_cast<std::size_t>(CopyAcceleratorTableA(form.accelerators(), nullptr, 0)));
    CopyAcceleratorTableA(form.accelerators(), keys.data(), static_cast<int>(keys.size()));
    std::vector<std::pair<int, int>> got;
    for (const ACCEL& key : keys) {
        // The mask drops flags such as FNOINVERT, then requires exactly Ctrl with a virtual key,
        // so no shortcut may also need Shift or Alt.
        EXPECT_EQ(key.fVirt & (FCONTROL | FVIRTKEY | FSHIFT | FALT), FCONTROL | FVIRTKEY);
        got.push_back({key.key, key.cmd});
    }
    EXPECT_EQ(
        got,
        (std::vector<std::pair<int, int>>{
            {'N', np::Opt_New}, {'O', np::Opt_Open}, {'S', np::Opt_Save}, {'P', np::Print1}, {'R', np::ReadOnly1}}));
}

// The caption shows the path and the last-write time as day/month/year with a 12-hour clock: hour
// 13 shows as 01 PM and hour 0 as 12 AM, with zero-padded minutes. A missing file gives an empty
// text, yet its path is kept as the file name.
TEST(Notepad, TheCaptionNamesTheFileWithItsDateOrAsNew)
{
    TempFolder folder("notepadcaption");
    const std::string path = folder / "REPORT.TXT";
    WriteTextFile(path, "report\r\n");
    setLastWrite(path, 2026, 12, 7, 13, 5);
    TfNotePad form;
    form.LoadFile(path);
    EXPECT_EQ(caption(form), path + " ( Date: 07/12/2026 01:05 PM )");
    EXPECT_EQ(form.editor().Text(), "report\r\n");
    setLastWrite(path, 2026, 1, 2, 0, 7);
    form.LoadFile(path);
    EXPECT_EQ(caption(form), path + " ( Date: 02/01/2026 12:07 AM )");

    const std::string missing = folder / "missing.txt";
    form.LoadFile(missing);
    EXPECT_EQ(caption(form), missing + " ( New File )");
    EXPECT_EQ(form.editor().Text(), "");
    EXPECT_EQ(form.fileName(), missing);
}

// The read-only option set before loading makes the editor read-only, shows the panel, disables
// the Save button and greys the Save menu item.
TEST(Notepad, ReadOnlyShowsThePanelAndDisablesSave)
{
    TempFolder folder("notepadreadonly");
    const std::string path = folder / "a.txt";
    WriteTextFile(path, "text");
    TfNotePad form;
    form.setReadOnlyChecked(true);
    form.LoadFile(path);
    EXPECT_TRUE(form.editor().ReadOnly());
    // Checked two ways because IsWindowVisible is false while the main form itself is hidden; the
    // WS_VISIBLE style bit still records the panel's own state.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(GetDlgItem(form.handle(), np::TopPanel), np::PanelReadOnly)) ||
                (GetWindowLongA(GetDlgItem(GetDlgItem(form.handle(), np::TopPanel), np::PanelReadOnly), GWL_STYLE) &
                 WS_VISIBLE));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetDlgItem(form.handle(), np::TopPanel), np::bSave)));
    EXPECT_TRUE(GetMenuState(GetSubMenu(form.menu(), 0), np::Opt_Save, MF_BYCOMMAND) & MF_GRAYED);
    // The option takes effect at the next LoadFile, so the file is loaded again to see it switched
    // off.
    form.setReadOnlyChecked(false);
    form.LoadFile(path);
    EXPECT_FALSE(form.editor().ReadOnly());
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(GetDlgItem(form.handle(), np::TopPanel), np::PanelReadOnly), GWL_STYLE) &
                 WS_VISIBLE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(GetDlgItem(form.handle(), np::TopPanel), np::bSave)));
}

// Each way of replacing the text asks first when it has unsaved changes:
// Cancel keeps everything, No drops the changes, Yes saves them first.
TEST(Notepad, UnsavedChangesAreAskedAboutBeforeTheTextIsReplaced)
{
    // Three actions times three answers gives nine cases, each with a fresh file and form; onDisk
    // is what the file must hold afterwards, and replaced says whether the action went ahead.
    TempFolder folder("notepadunsaved");
    const std::string path = folder / "a.txt";
    struct Case {
        const char* what;
        int answer;
        bool replaced;
        const char* onDisk;
    };
    const Case answers[] = {
        {"Cancel", IDCANCEL, false, "original"},
        {"No", IDNO, true, "original"},
        {"Yes", IDYES, true, "edited"},
    };
    enum Action { New, ReadOnly, Close };
    for (Action action : {New, ReadOnly, Close}) {
        for (const Case& c : answers) {
            // The action shows as its enum number: 0 for New, 1 for ReadOnly, 2 for Close.
            SCOPED_TRACE(std::string(c.what) + " on action " + std::to_string(action));
            WriteTextFile(path, "original");
            TfNotePad form;
            form.LoadFile(path);
            form.editor().SetText("edited");
            // The recorder answers the question with this case's button.
            BoxRecorder boxes({c.answer});
            bool closes = false;
            switch (action) {
            case New: form.Opt_NewClick(); break;
            case ReadOnly: form.ReadOnly1Click(); break;
            // FormCloseQuery returns whether the window may close.
            case Close: closes = form.FormCloseQuery(); break;
            }
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.texts()[0], "File " + path + "\r\nhas been Modified !\r\nSave Changes ?");
            EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
            EXPECT_EQ(boxes.boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
            EXPECT_EQ(ReadTextFile(path), c.onDisk);
            // For Close only the return value and the file on disk matter; the text is not
            // replaced.
            if (action == Close) {
                EXPECT_EQ(closes, c.replaced);
                continue;
            }
            if (c.replaced) {
                EXPECT_FALSE(form.editor().Modified());
                if (action == New) {
                    // After New the editor falls back to the default untitled name.
                    EXPECT_EQ(form.fileName(), "C:\\UNTITLED.TXT");
                }
                if (action == ReadOnly) {
                    EXPECT_TRUE(form.readOnlyChecked());
                    // Switching to read-only loads the file again, so the text is "original" after
                    // No and the just-saved "edited" after Yes.
                    EXPECT_EQ(form.editor().Text(), c.onDisk) << "the file is read again";
                }
            } else {
                // Cancel leaves the text, its modified flag, the file name and the read-only
                // option exactly as they were.
                EXPECT_EQ(form.editor().Text(), "edited");
                EXPECT_TRUE(form.editor().Modified());
                EXPECT_EQ(form.fileName(), path);
                EXPECT_FALSE(form.readOnlyChecked());
            }
        }
    }
}

// With the text unmodified, closing is allowed and read-only switches on without any box.
TEST(Notepad, NoQuestionWithoutChanges)
{
    TempFolder folder("notepadquiet");
    const std::string path = folder / "a.txt";
    WriteTextFile(path, "original");
    TfNotePad form;
    form.LoadFile(path);
    BoxRecorder boxes;
    EXPECT_TRUE(form.FormCloseQuery());
    form.ReadOnly1Click();
    EXPECT_TRUE(form.readOnlyChecked());
    EXPECT_TRUE(boxes.boxes().empty());
}

// A file that does not load (over the size the editor takes, or held open by
// another program) leaves the window with no file: an empty text under no
// name, so that nothing is ever saved over it.
TEST(Notepad, AFileThatDoesNotLoadLeavesNoNameToSaveTo)
{
    // A sparse file gives a reported size beyond what the editor takes without writing that much
    // data, and FileHolder keeps the other file open for the whole loop.
    TempFolder folder("notepadnotloaded");
    const std::string report = folder / "REPORT.TXT";
    WriteTextFile(report, "the report\r\n");
    const std::string huge = folder / "huge.log";
    MakeSparseFile(huge, "first line of a large log\r\n", 2600LL * 1024 * 1024);
    const std::string held = folder / "held.txt";
    WriteTextFile(held, "held by another program\r\n");
    FileHolder holder(held);
    for (const std::string& failing : {huge, held}) {
        SCOPED_TRACE(failing);
        const FileState before = StateOfFile(failing);
        TfNotePad form;
        form.LoadFile(report);
        form.editor().SetText("edited report");
        // Cleared so that loading the failing file is not held up by the unsaved-changes question.
        form.editor().SetModified(false);
        EXPECT_THROW(form.LoadFile(failing), std::exception);
        EXPECT_EQ(form.fileName(), "");
        // The caption starts with a space because the empty file name stands in front of the
        // suffix.
        EXPECT_EQ(caption(form), " ( New File )");
        EXPECT_EQ(form.editor().Text(), "");
        EXPECT_FALSE(form.editor().Modified());
        // StateOfFile is taken before the failed load and compared afterwards, so any change to
        // the failing file shows.
        EXPECT_TRUE(StateOfFile(failing) == before) << "the file was touched";
        EXPECT_EQ(ReadTextFile(report), "the report\r\n");
    }
}

TEST(Notepad, ABlankNameIsRefusedWhenTheFileIsChecked)
{
    BoxRecorder boxes;
    // A name of spaces only counts as blank when voCheckFile is among the options, and is answered
    // with an Information box.
    I_ViewTextFile("   ", {voCheckFile});
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Unable to view BLANK Filename !"});
    EXPECT_EQ(boxes.boxes()[0].caption, "Information");
}

} // namespace
