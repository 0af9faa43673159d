// The notepad's "Save as ZIP (encrypted) ...": the boxes on the way, and the
// archive checked by other programs.
#include <gtest/gtest.h>

#include <string>

#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/NotepadGui.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using namespace fixtures;
using namespace notepadgui;

namespace {

// The archive of the notepad's file: AES-256, checked by 7-Zip; Python's zipfile reads its directory.
TEST_F(NotepadGui, SaveAsZipAsksToSaveTakesAPasswordTwiceAndMakesTheArchive)
{
    // The file starts saved, and "unsaved " is typed at its start so that the export must first
    // ask to save the modified text.
    const std::string path = folder_ / "REPORT.TXT";
    WriteTextFile(path, "line one\r\nline two\r\n");
    const std::string zip = folder_ / "REPORT.ZIP";
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    typeAtStart(program, "unsaved ");

    // Cancelling the password box makes nothing.
    program.command(np::SaveasZIPencrypted1);
    // Answering IDYES saves the typed text before the file dialog opens; the check after the
    // cancelled password box shows that this save already happened.
    gui::expectBox(program, "Confirm", "File " + path + "\r\nhas been Modified !\r\nSave Changes ?", IDYES);
    answerFileDialog(program, "Save As", zip);
    HWND box = program.waitForWindow("WinInfoInputBox", "Password");
    ASSERT_TRUE(box);
    // Both edits of the box, 100 and 101, must mask what is typed.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(box, 100), GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(box, 101), GWL_STYLE) & ES_PASSWORD);
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    settle(program);
    EXPECT_FALSE(FileIsThere(zip)) << "no archive without a password";
    const std::string saved = "unsaved line one\r\nline two\r\n";
    EXPECT_EQ(ReadTextFile(path), saved) << "saved before the export";

    // No Confirm box is expected this time, because the first run already saved the text.
    program.command(np::SaveasZIPencrypted1);
    answerFileDialog(program, "Save As", zip);
    box = program.waitForWindow("WinInfoInputBox", "Password");
    ASSERT_TRUE(box);
    // Each fill posts IDOK rather than sending it, so the test is not blocked while the program
    // shows its modal warning; the same box handle is reused, so a rejected entry must leave the
    // box open.
    auto fill = [&](const char* first, const char* second) {
        SendMessageA(GetDlgItem(box, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first));
        SendMessageA(GetDlgItem(box, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    // Two empty fields are refused before the fields are compared.
    fill("", "");
    gui::expectBox(program, "Warning", "An empty password cannot protect the archive: please type a password !", IDOK);
    // Two non-empty passwords that differ get their own warning.
    fill("secret1", "secret2");
    gui::expectBox(program, "Warning", "The two passwords are not the same: please type them again !", IDOK);
    // The password has spaces, so the 7z calls below pass it inside one quoted argument.
    fill("Pass word 1", "Pass word 1");
    gui::expectBox(program, "Information", zip + " is SAVED Succesfully !", IDOK);
    // The program must exit with code 0.
    EXPECT_EQ(program.close(), 0);
    ASSERT_TRUE(FileIsThere(zip));

    // AES-256 entries: 7-Zip decrypts them; Python's zipfile reads the directory only.
    const std::string archive = unixPath(zip);
    // 7z prints "Everything is Ok" only when every entry decrypts and checks out.
    std::string out = runLinux("7z t '-pPass word 1' '" + archive + "'", folder_);
    EXPECT_NE(out.find("Everything is Ok"), std::string::npos) << out;
    // A wrong password must not pass the test, which shows the entries really are encrypted.
    out = runLinux("7z t -pwrong '" + archive + "'", folder_);
    EXPECT_EQ(out.find("Everything is Ok"), std::string::npos) << "encrypted: a wrong password fails\n" << out;
    // The entry is extracted to standard output and compared byte for byte with the saved file;
    // "same" is echoed only when cmp finds no difference.
    out = runLinux("7z e -so '-pPass word 1' '" + archive + "' | cmp - '" + unixPath(path) + "' && echo same", folder_);
    EXPECT_NE(out.find("same"), std::string::npos) << out;
    // This prints the entry count, the name, the encrypted bit (flag bit 0) and the compression
    // method of the first entry.
    out = runLinux("python3 -c \\\"import sys, zipfile; i = zipfile.ZipFile(sys.argv[1]).infolist(); "
                   "print(len(i), i[0].filename, i[0].flag_bits & 1, i[0].compress_type)\\\" '" +
                       archive + "'",
                   folder_);
    // 99 is the method number that AES-encrypted ZIP entries carry in place of their real method.
    EXPECT_NE(out.find("1 REPORT.TXT 1 99"), std::string::npos) << "one AES entry (method 99)\n" << out;
}

} // namespace

// A report named in Greek, zipped with a password of non-ASCII letters: the name
// is stored in UTF-8 (flagged) and the password as its UTF-8 bytes, so 7-Zip
// opens the archive with the password as typed.
TEST_F(NotepadGui, SaveAsZipKeepsUnicodeNamesAndPasswords)
{
    const std::string name = "\xCE\x91\xCE\x9D\xCE\x91\xCE\xA6\xCE\x9F\xCE\xA1\xCE\x91.TXT"; // "ΑΝΑΦΟΡΑ.TXT"
    const std::string password = "Passw\xC3\xB6rt";                                          // "Passwört"
    const std::string path = folder_ / name;
    WriteTextFile(path, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\xBC\xA2\xE5\xAD\x97\r\n");
    const std::string zip = folder_ / "UNICODE.ZIP";
    ProgramUnderTest program(hostCommand(path), np::kWindowClass);
    ASSERT_TRUE(program.main());
    program.command(np::SaveasZIPencrypted1);
    answerFileDialog(program, "Save As", zip);
    HWND box = program.waitForWindow("WinInfoInputBox", "Password");
    ASSERT_TRUE(box);
    // The password goes into both fields as the same UTF-8 bytes that 7z is given below.
    SendMessageA(GetDlgItem(box, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
    SendMessageA(GetDlgItem(box, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    gui::expectBox(program, "Information", zip + " is SAVED Succesfully !", IDOK);
    EXPECT_EQ(program.close(), 0);
    ASSERT_TRUE(FileIsThere(zip));

    const std::string archive = unixPath(zip);
    // The shell passes the password to 7z as these same bytes.
    std::string out = runLinux("7z t '-p" + password + "' '" + archive + "'", folder_);
    EXPECT_NE(out.find("Everything is Ok"), std::string::npos) << out;
    out = runLinux("7z e -so '-p" + password + "' '" + archive + "' | cmp - '" + unixPath(path) + "' && echo same",
                   folder_);
    EXPECT_NE(out.find("same"), std::string::npos) << out;
    // The name is printed as hex, so the check does not depend on how the console shows Greek
    // letters.
    out = runLinux("python3 -c \\\"import sys, zipfile; i = zipfile.ZipFile(sys.argv[1]).infolist(); "
                   "print(i[0].filename.encode().hex(), i[0].flag_bits & 0x800)\\\" '" +
                       archive + "'",
                   folder_);
    // The expected text is the hex of the stored name bytes, then 2048, which is 0x800: the UTF-8
    // name flag is set.
    EXPECT_NE(out.find("ce91ce9dce91cea6ce9fcea1ce912e545854 2048"), std::string::npos) << out;
}
