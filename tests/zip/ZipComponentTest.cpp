// The TZip component without the real libraries: opening and creating archives,
// the callback by code, the progress windows and the library loading.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <optional>

#include "WinTestUtil.h"
#include "platform/Application.h"
#include "dialogs/InputBox.h"
#include "notepad/QMakeTZip32.h"
#include "notepad/Zip.h"
#include "notepad/ZipDlls.h"
#include "tools/ui/MessageDlg.h"

namespace {

// Reads at most 1023 characters of the window's caption through the ANSI call; the buffer starts
// zeroed, so a failed read yields an empty string.
std::string windowText(HWND window)
{
    char buffer[1024] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// Turns a thrown ZipException into its message so tests can compare the text directly; any other
// exception type still escapes and fails the test. The marker "(nothing thrown)" is what the
// library test expects from a batch that succeeds.
std::string thrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZipException& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Builds a zeroed callback record. strncpy stops one byte short of the text field, and that last
// byte stays zero from the value-initialisation, so overlong text is cut but still terminated. The
// caller pointer is left null; only cases routed through ZipCallback set it.
zipdll::CallbackRecord record(int code, int number, const std::string& text = {}, int flag = 0)
{
    zipdll::CallbackRecord r{};
    r.code = code;
    r.number = number;
    r.flag = flag;
    std::strncpy(r.text, text.c_str(), sizeof r.text - 1);
    return r;
}

// Each test gets its own scratch folder in dir_ from ziptest::ScratchDir, and writes its archives
// there.
class ZipComponent : public testing::Test {
protected:
    void SetUp() override { dir_ = ziptest::ScratchDir("component"); }
    std::string dir_;
};

// Naming a file that does not exist creates it with only the 22-byte end record: the signature
// plus 18 zero bytes. The record starts the file, so endPosition is 0, and the contents event
// fires once.
TEST_F(ZipComponent, NewNameCreatesTheEmptyArchive)
{
    TZip zip;
    int changes = 0;
    zip.OnContentsChanged = [&](TZip*) { ++changes; };
    const std::string name = dir_ + "\\new.zip";
    zip.SetZipFileName(name);
    EXPECT_EQ(ziptest::ReadFile(name), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    EXPECT_EQ(zip.Directory().endPosition, 0);
    EXPECT_TRUE(zip.Directory().entries.empty());
    EXPECT_EQ(changes, 1);
}

// 80 characters is the longest password accepted; 81 throws. The archive must still exist after
// the throw, and setting the same name again must clear the stored password.
TEST_F(ZipComponent, PasswordLength)
{
    TZip zip;
    const std::string name = dir_ + "\\pw.zip";
    zip.SetZipFileName(name);
    EXPECT_NO_THROW(zip.SetZipPassword(std::string(80, 'p')));
    EXPECT_EQ(zip.ZipPassword().size(), 80u);
    EXPECT_EQ(thrownText([&] { zip.SetZipPassword(std::string(81, 'p')); }),
              "Passwords must be 80 characters or less.");
    EXPECT_TRUE(ziptest::Exists(name));
    // Setting the name clears the password.
    zip.SetZipFileName(name);
    EXPECT_EQ(zip.ZipPassword(), "");
}

TEST_F(ZipComponent, ArchivesThatCannotBeOpened)
{
    TZip zip;
    const std::string garbage = dir_ + "\\garbage.zip";
    ziptest::WriteFile(garbage, ziptest::NoiseData(3000));
    // 3000 noise bytes hold no end signature, and the bare four-byte signature is too short for a
    // record; both give the same message.
    EXPECT_EQ(thrownText([&] { zip.SetZipFileName(garbage); }), "\"" + garbage + "\"\nis not a valid Zip file.");
    const std::string tiny = dir_ + "\\tiny.zip";
    ziptest::WriteFile(tiny, "PK\x05\x06");
    EXPECT_EQ(thrownText([&] { zip.SetZipFileName(tiny); }), "\"" + tiny + "\"\nis not a valid Zip file.");

    // An end record that counts an entry the directory does not hold.
    std::string lying = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // Offsets 8 and 10 of the end record hold the entry counts for this disk and in total. The
    // directory's size and offset stay zero, so the one counted header cannot be read.
    lying[8] = lying[10] = 1;
    const std::string lyingName = dir_ + "\\lying.zip";
    ziptest::WriteFile(lyingName, lying);
    EXPECT_EQ(thrownText([&] { zip.SetZipFileName(lyingName); }), "Error reading CentralFileHeader.");
    // After the failed open, the listing must be left empty rather than holding a half-read entry.
    EXPECT_TRUE(zip.Directory().entries.empty());

    const std::string noFolder = dir_ + "\\missing\\x.zip";
    EXPECT_EQ(thrownText([&] { zip.SetZipFileName(noFolder); }), "Unable to create \n\"" + noFolder + "\"");
    // Relies on no drive Q: being present on the test machine.
    EXPECT_EQ(thrownText([&] { zip.SetZipFileName("Q:\\x.zip"); }), "Unable to access the selected drive!");
}

TEST_F(ZipComponent, EndRecordFoundBeforeAComment)
{
    // Offset 20 of the record holds the comment length, 5 here, little-endian, followed by the
    // five bytes "hello". The record must still be found at 0 with the comment attached.
    std::string archive =
        std::string("PK\x05\x06", 4) + std::string(16, '\0') + "\x05" + std::string(1, '\0') + "hello";
    const std::string name = dir_ + "\\comment.zip";
    ziptest::WriteFile(name, archive);
    TZip zip;
    zip.SetZipFileName(name);
    EXPECT_EQ(zip.Directory().endPosition, 0);
    EXPECT_EQ(zip.Directory().comment, "hello");
}

TEST_F(ZipComponent, ChecksBeforeAddingShowTheirBoxes)
{
    std::vector<MessageRequest> boxes;
    // Every box is recorded and answered with OK so the test never blocks on a real dialog.
    ScopedMessageResponder answer([&](const MessageRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    TZip zip;
    // Without an archive, adding stops at the first check. With an archive but no FileSpecs, it
    // stops at the second. Both return 0.
    EXPECT_EQ(zip.AddFiles(), 0);
    zip.SetZipFileName(dir_ + "\\checks.zip");
    EXPECT_EQ(zip.AddFiles(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "A Zip file must be openned or created before\nAdding, Deleting or Extracting files.");
    EXPECT_EQ(boxes[1].text, "No files have been selected.");
    for (const MessageRequest& box : boxes) {
        EXPECT_EQ(box.caption, ApplicationTitle());
        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
    // An empty archive has nothing to test.
    EXPECT_EQ(zip.ExtractFiles(), 0);
}

// Collects the input and message requests raised while one callback case runs.
struct Asked {
    std::vector<InputRequest> inputs;
    std::vector<MessageRequest> boxes;
};

TEST_F(ZipComponent, CallbackAnswersByCode)
{
    // Each row feeds one record to the callback and checks how it rewrites flag, number and text.
    // The password rows show number counting down on each retry but not below 0, with the typed
    // password returned in text. The CRC and overwrite rows return the decision in flag.
    // extractOptions sets ExtractOptions: the row names show 1 as overwrite-all, 8 as never, 2 as
    // overwrite-older and 0 as ask.
    const struct {
        const char* what;
        int code, number;
        const char* text;
        int extractOptions;
        std::optional<std::string> input; // the password box's answer
        int boxAnswer;                    // the message box's answer
        const char* expectPrompt;         // nullptr: no input box
        const char* expectBox;            // nullptr: no message box
        int expectFlag, expectNumber;
        const char* expectText;
        bool expectCancelled;
    } cases[] = {
        {"first password", 8, 3, "f.txt", 1, "pw1", 0, "A new password is required for \"f.txt\"", nullptr, 1, 2, "pw1",
         false},
        {"retry", 8, 2, "f.txt", 1, "pw2", 0, "Password is invalid, please retry ...", nullptr, 1, 1, "pw2", false},
        {"last try", 8, 0, "f.txt", 1, "pw3", 0, "Password is invalid, please retry ...", nullptr, 1, 0, "pw3", false},
        {"no password, go on", 8, 3, "f.txt", 1, std::nullopt, IDYES, "A new password is required for \"f.txt\"",
         "No password was entered so the file will not be extracted...\nDo you wish to continue extracting other "
         "files?",
         0, 0, "f.txt", false},
        {"empty password, stop", 8, 2, "f.txt", 1, "", IDNO, "Password is invalid, please retry ...",
         "No password was entered so the file will not be extracted...\nDo you wish to continue extracting other "
         "files?",
         0, 0, "f.txt", true},
        {"crc yes", 9, 0, "c.txt", 1, std::nullopt, IDYES, nullptr,
         "\"c.txt\" may be corrupted (CRC error).\nExtract this file anyway? ...", 1, 0, "c.txt", false},
        {"crc no", 9, 0, "c.txt", 1, std::nullopt, IDNO, nullptr,
         "\"c.txt\" may be corrupted (CRC error).\nExtract this file anyway? ...", 0, 0, "c.txt", false},
        {"crc cancel", 9, 0, "c.txt", 1, std::nullopt, IDCANCEL, nullptr,
         "\"c.txt\" may be corrupted (CRC error).\nExtract this file anyway? ...", 0, 0, "c.txt", true},
        {"overwrite all", 10, 0, "o.txt", 1, std::nullopt, 0, nullptr, nullptr, 1, 0, "o.txt", false},
        {"never overwrite", 10, 1, "o.txt", 8, std::nullopt, 0, nullptr, nullptr, 0, 1, "o.txt", false},
        {"overwrite older: older", 10, 1, "o.txt", 2, std::nullopt, 0, nullptr, nullptr, 1, 1, "o.txt", false},
        {"overwrite older: newer", 10, 0, "o.txt", 2, std::nullopt, 0, nullptr, nullptr, 0, 0, "o.txt", false},
        {"ask: older", 10, 1, "o.txt", 0, std::nullopt, IDYES, nullptr,
         "\"o.txt\" is older than the zipped file.\nOverwrite this file? ...", 1, 1, "o.txt", false},
        {"ask: newer", 10, 0, "o.txt", 0, std::nullopt, IDNO, nullptr,
         "\"o.txt\" is the same age or newer than the zipped file.\nDo you really want to overwrite this file? ...", 0,
         0, "o.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Asked asked;
        ScopedInputResponder input([&](const InputRequest& r) {
            asked.inputs.push_back(r);
            return c.input;
        });
        ScopedMessageResponder box([&](const MessageRequest& r) {
            asked.boxes.push_back(r);
            return c.boxAnswer;
        });
        TZip zip;
        zip.ExtractOptions = static_cast<std::uint8_t>(c.extractOptions);
        zipdll::CallbackRecord r = record(c.code, c.number, c.text);
        // The comma expression sets caller before the record's address is passed, so the callback
        // can reach this component.
        const int result = ZipCallback((r.caller = &zip, &r));
        // Only a cancelling answer returns -1, and it also leaves the component marked as
        // cancelled.
        EXPECT_EQ(result, c.expectCancelled ? -1 : 0);
        EXPECT_EQ(zip.Cancelled(), c.expectCancelled);
        EXPECT_EQ(r.flag, c.expectFlag);
        EXPECT_EQ(r.number, c.expectNumber);
        EXPECT_STREQ(r.text, c.expectText);
        ASSERT_EQ(asked.inputs.size(), c.expectPrompt ? 1u : 0u);
        if (c.expectPrompt) {
            EXPECT_EQ(asked.inputs[0].prompt, c.expectPrompt);
            EXPECT_EQ(asked.inputs[0].caption, ApplicationTitle());
        }
        ASSERT_EQ(asked.boxes.size(), c.expectBox ? 1u : 0u);
        if (c.expectBox) {
            EXPECT_EQ(asked.boxes[0].text, c.expectBox);
            EXPECT_EQ(asked.boxes[0].caption, ApplicationTitle());
            // The password box asks yes or no; the CRC box warns; the overwrite box asks with a Cancel.
            const UINT style = c.code == zipdll::kPasswordRequest ? MB_YESNO | MB_ICONQUESTION
                               : c.code == zipdll::kCrcErrorQuery ? MB_YESNOCANCEL | MB_ICONWARNING
                                                                  : MB_YESNOCANCEL | MB_ICONQUESTION;
            EXPECT_EQ(asked.boxes[0].style, style);
        }
    }
}

TEST_F(ZipComponent, MessagesAndErrorsAreCounted)
{
    TZip zip;
    const struct {
        int number;
        bool error;
    } messages[] = {{0, false}, {1, false},  {3, false},    {4, true},
                    {9, true},  {10, false}, {0x105, true}, {0x10A, false}};
    int errors = 0;
    for (const auto& m : messages) {
        zipdll::CallbackRecord r = record(zipdll::kMessage, m.number, "message");
        EXPECT_EQ(zip.HandleCallback(r), 0);
        errors += m.error;
    }
    EXPECT_EQ(zip.MessageCount(), 8);
    EXPECT_EQ(zip.ErrorCount(), errors);
    // A new batch starts the counts again.
    zipdll::CallbackRecord start = record(zipdll::kBatchStart, 100);
    // The batch-start record clears both counts.
    zip.HandleCallback(start);
    EXPECT_EQ(zip.MessageCount(), 0);
    EXPECT_EQ(zip.ErrorCount(), 0);
    // Once cancelled, every callback only answers stop.
    zip.Cancel();
    zipdll::CallbackRecord late = record(zipdll::kMessage, 5, "late");
    // After Cancel, the record is refused with -1 and not counted.
    EXPECT_EQ(zip.HandleCallback(late), -1);
    EXPECT_EQ(zip.MessageCount(), 0);
}

// The stand-in library of version 160 plays a batch of two files through the callback.
TEST_F(ZipComponent, CallbackCodesDriveTheProgressWindow)
{
    TZip zip;
    // The library in the zipfake160 folder answers AddFiles with two files: first.txt of 600
    // bytes, then second.txt, 1000 bytes in all, and two messages, one of them an error.
    zip.DllDir = ziptest::ExeDir() + "\\zipfake160";
    zip.SetZipFileName(dir_ + "\\progress.zip");
    zip.FileSpecs = {"anything"};
    struct Seen {
        std::string file, label;
        std::int64_t bytes, total;
        int position, maximum;
        bool visible;
    };
    std::vector<Seen> seen;
    std::vector<std::string> begun;
    int ended = 0;
    zip.OnZEDBeginFileEvent = [&](TZip*, const std::string& name, std::int64_t size, int count, std::int64_t total) {
        begun.push_back(name + " " + std::to_string(size) + " " + std::to_string(count) + " " + std::to_string(total));
    };
    zip.OnZEDProgressEvent = [&](TZip* sender, const std::string& name, std::int64_t done, std::int64_t total) {
        HWND bar = sender->ProgressBar();
        // Captures the label, bar position, bar range and window visibility at the moment of each
        // progress event.
        seen.push_back({name, windowText(sender->ProgressLabel()), done, total,
                        static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)),
                        static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0)),
                        IsWindowVisible(sender->ProgressWindow()) != FALSE});
    };
    zip.OnZEDEndBatchEvent = [&](TZip* sender, int skipped, int count, std::int64_t total) {
        ++ended;
        EXPECT_EQ(skipped, 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(total, 1000);
        EXPECT_TRUE(IsWindowVisible(sender->ProgressWindow()));
    };
    EXPECT_EQ(zip.AddFiles(), 0);
    ASSERT_EQ(begun.size(), 2u);
    EXPECT_EQ(begun[0], "first.txt 600 2 1000");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].file, "first.txt");
    EXPECT_EQ(seen[0].label, "first.txt");
    EXPECT_EQ(seen[0].bytes, 600);
    EXPECT_EQ(seen[0].total, 1000);
    // The bar moves after the event: each event sees the position of the progress before it.
    EXPECT_EQ(seen[0].position, 0);
    // PBM_GETRANGE with FALSE returns the high limit, so the bar runs over 0 to 65535.
    EXPECT_EQ(seen[0].maximum, 65535);
    EXPECT_TRUE(seen[0].visible);
    EXPECT_EQ(seen[1].label, "second.txt");
    // After first.txt's 600 of 1000 bytes, the bar stands at 65535 * 600 / 1000 = 39321.
    EXPECT_EQ(seen[1].position, 65535 * 600 / 1000);
    EXPECT_EQ(SendMessageA(zip.ProgressBar(), PBM_GETPOS, 0, 0), 65535);
    EXPECT_EQ(ended, 1);
    // Once the batch ends, the window is hidden and its caption is set back to the application
    // title.
    EXPECT_FALSE(IsWindowVisible(zip.ProgressWindow()));
    EXPECT_EQ(windowText(zip.ProgressWindow()), ApplicationTitle());
    EXPECT_EQ(zip.MessageCount(), 2);
    EXPECT_EQ(zip.ErrorCount(), 1);
    EXPECT_FALSE(zip.Cancelled());
}

TEST_F(ZipComponent, ProgressWindowCancelStopsTheLibrary)
{
    TZip zip;
    zip.DllDir = ziptest::ExeDir() + "\\zipfake160";
    zip.SetZipFileName(dir_ + "\\cancel.zip");
    zip.FileSpecs = {"anything"};
    int progressCalls = 0;
    zip.OnZEDBeginFileEvent = [&](TZip* sender, const std::string&, std::int64_t, int, std::int64_t) {
        // What the user's click on "&Cancel" sends.
        SendMessageA(sender->ProgressWindow(), WM_COMMAND, 101, 0);
    };
    zip.OnZEDProgressEvent = [&](TZip*, const std::string&, std::int64_t, std::int64_t) { ++progressCalls; };
    zip.AddFiles();
    EXPECT_TRUE(zip.Cancelled());
    EXPECT_EQ(progressCalls, 0);
    EXPECT_FALSE(IsWindowVisible(zip.ProgressWindow()));
}

TEST_F(ZipComponent, LibraryVersionsAndMissingLibraries)
{
    const std::string exe = ziptest::ExeDir();
    const std::string archive = dir_ + "\\lib.zip";
    // Each call builds and destroys its own TZip, so the library is released before ZipDllLoaded
    // is checked.
    auto addWith = [&](const std::string& dllDir) {
        TZip zip;
        zip.DllDir = dllDir;
        zip.SetZipFileName(archive);
        zip.FileSpecs = {"x"};
        return thrownText([&] { zip.AddFiles(); });
    };
    // A library reporting version 159 is rejected, and it must not remain loaded afterwards.
    EXPECT_EQ(addWith(exe + "\\zipfake159"), "Error - invalid version of ZipDll.dll or UnzDll.dll");
    EXPECT_FALSE(ZipDllLoaded());
    EXPECT_EQ(addWith(exe + "\\zipfake160"), "(nothing thrown)");
    EXPECT_FALSE(ZipDllLoaded()); // released with its component
    // dir_ holds no library, and the zipwrong folder's library does not load either; both give the
    // same message.
    EXPECT_EQ(addWith(dir_), "Unable to load \"ZipDll.dll\".");
    EXPECT_EQ(addWith(exe + "\\zipwrong"), "Unable to load \"ZipDll.dll\".");

    // The test library, from a folder without it, on an archive that has an entry.
    const std::string withEntry = dir_ + "\\entry.zip";
    // Copies an archive that already has an entry, because extraction loads UnzDll.dll separately
    // from ZipDll.dll and only then reports the failure.
    ASSERT_TRUE(CopyFileA((exe + "\\..\\zip_interop\\outside\\infozip.zip").c_str(), withEntry.c_str(), FALSE));
    TZip zip;
    zip.DllDir = dir_;
    zip.SetZipFileName(withEntry);
    zip.ExtractOptions = 4;
    EXPECT_EQ(thrownText([&] { zip.ExtractFiles(); }), "Unable to load \"UnzDll.dll\".");
}

TEST_F(ZipComponent, MakeTZipFormShowsProgress)
{
    TfMakeTZip form;
    EXPECT_EQ(windowText(form.handle()), "File Compression Utility (TZip)");
    RECT client{};
    GetClientRect(form.handle(), &client);
    // The form's client area must measure 401 by 114.
    EXPECT_EQ(client.right, 401);
    EXPECT_EQ(client.bottom, 114);
    EXPECT_EQ(windowText(form.eZipTo), "ZIPTo...");
    EXPECT_EQ(windowText(form.StatusBar1), "Progress Status");
    // With ShowProgressDialog off, progress goes to the form's own bar, whose range is 0 to 100.
    EXPECT_FALSE(form.Zip1.ShowProgressDialog);
    EXPECT_EQ(SendMessageA(form.ProgressBar1, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessageA(form.ProgressBar1, PBM_GETPOS, 0, 0), 0);
    // The component's progress event, as the library's progress callback raises it.
    zipdll::CallbackRecord begin = record(zipdll::kFileBegin, 10, "report.txt");
    // The file-begin record supplies the name shown in the status bar once progress is reported.
    form.Zip1.HandleCallback(begin);
    zipdll::CallbackRecord progress = record(zipdll::kProgress, 10);
    form.Zip1.HandleCallback(progress);
    EXPECT_EQ(windowText(form.StatusBar1), "Processing report.txt");
    EXPECT_EQ(SendMessageA(form.ProgressBar1, PBM_GETPOS, 0, 0), 10);
    form.Zip1.HandleCallback(progress);
    // Each progress record of 10 moves the bar on by 10, from 10 to 20.
    EXPECT_EQ(SendMessageA(form.ProgressBar1, PBM_GETPOS, 0, 0), 20);
    form.SetZipToCaption("Creating File C:\\x.zip");
    EXPECT_EQ(windowText(form.eZipTo), "Creating File C:\\x.zip");
}

} // namespace
