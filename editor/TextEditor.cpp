#include "editor/TextEditor.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/FilePath.h"
#include "platform/Gui.h"
#include "platform/ReplacingFile.h"
#include "platform/UniqueHandle.h"
#include "tools/ui/MessageDlg.h"
#include "tools/Utf8.h"
#include "tools/ui/Utils.h"

namespace {

// A piece should take about this long to go in, so the window answers in between.
// Every append costs a part that grows with the text already in (the control
// walks its line table), so pieces are as large as that time allows, never
// smaller than kSmallestPiece.
constexpr DWORD kPieceMillis = 400;
constexpr std::size_t kFirstPiece = 64 * 1024;
constexpr std::size_t kSmallestPiece = 256 * 1024;
constexpr std::size_t kLargestPiece = 4 * 1024 * 1024;

constexpr FontSpec kEditorFont{TTextEditor::kFontName, TTextEditor::kPointSize, FW_NORMAL, false,
                               ANSI_CHARSET,           FIXED_PITCH | FF_MODERN};

// Where the next piece ends: after a line end when there is one within it,
// else never inside a character (a piece goes in as text of its own).
std::size_t pieceEnd(const std::string& text, std::size_t start, std::size_t size)
{
    if (start + size >= text.size()) return text.size();
    const std::size_t newline = text.rfind('\n', start + size - 1);
    if (newline != std::string::npos && newline >= start) return newline + 1;
    const std::size_t cut = Utf8CutBefore(text, start + size);
    return cut > start ? cut : start + size;
}

// Upper case by the system's rules for every script, in UTF-16: the edit
// control counts its positions in UTF-16 units, not in bytes.
std::wstring upperCase(std::wstring text)
{
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring wideWindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

std::string ReadFileBytes(const std::string& fileName)
{
    UniqueHandle file(CreateFileW(WideFilePath(fileName).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) throw AppError("Cannot open file " + fileName + "\r\n" + SysErrorMessage(GetLastError()));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw AppError("Cannot read file " + fileName);
    if (size.QuadPart > 0x7FFFFFF0LL) throw AppError("File " + fileName + " is too large");
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr))
            throw AppError("Cannot read file " + fileName + "\r\n" + SysErrorMessage(GetLastError()));
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

TTextEditor::~TTextEditor()
{
    if (edit_) RemoveWindowSubclass(edit_, editProc, 1);
}

void TTextEditor::create(HWND parent, int id, const RECT& bounds)
{
    edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!edit_) throw AppError("Unable to create the editor\r\n" + SysErrorMessage(GetLastError()));
    // No limit but the address space: reports can be large.
    SendMessageA(edit_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    font_ = MakeFont(kEditorFont, SystemDpi());
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageA(edit_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, 5));
    SetWindowSubclass(edit_, editProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

UniqueFont TTextEditor::CreateFontFor(HDC dc) const
{
    return MakeFont(kEditorFont, static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY)));
}

void TTextEditor::SetScreenDpi(UINT dpi)
{
    UniqueFont font = MakeFont(kEditorFont, dpi);
    if (!font) return;
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
}

FileText DecodeFileText(std::string bytes)
{
    // Where the program's own code page is not UTF-8 a file goes in byte for byte, as it always did.
    if (GetACP() != CP_UTF8) return {std::move(bytes), FileEncoding::Legacy, GetACP()};
    FileText file{{}, DetectFileEncoding(bytes), CP_UTF8};
    switch (file.encoding) {
    case FileEncoding::Utf8: file.text = std::move(bytes); break;
    case FileEncoding::Utf8Bom: file.text = bytes.substr(3); break;
    case FileEncoding::Utf16Le:
    case FileEncoding::Utf16Be:
        file.text =
            Utf16ToUtf8(Utf16FromBytes(std::string_view(bytes).substr(2), file.encoding == FileEncoding::Utf16Be));
        break;
    case FileEncoding::Legacy:
        // Not UTF-8: the system's own editor reads such a file in the legacy code page.
        file.codePage = SystemLegacyCodePage(LOCALE_IDEFAULTANSICODEPAGE, 1252);
        file.text = FromWide(ToWide(bytes, file.codePage), CP_UTF8);
        break;
    }
    return file;
}

std::string EncodeFileText(const std::string& text, FileEncoding& encoding, UINT codePage)
{
    if (GetACP() != CP_UTF8) return text;
    switch (encoding) {
    case FileEncoding::Utf8: return text;
    case FileEncoding::Utf8Bom: return "\xEF\xBB\xBF" + text;
    case FileEncoding::Utf16Le:
    case FileEncoding::Utf16Be: {
        const bool bigEndian = encoding == FileEncoding::Utf16Be;
        return Utf16ToBytes(u"\uFEFF", bigEndian) + Utf16ToBytes(Utf8ToUtf16(text), bigEndian);
    }
    case FileEncoding::Legacy: {
        bool lossless = true;
        std::string bytes = FromWideExactly(ToWide(text, CP_UTF8), codePage, lossless);
        if (!lossless) {
            // The user's text needs more than that code page: UTF-8 keeps every character.
            encoding = FileEncoding::Utf8;
            return text;
        }
        return bytes;
    }
    }
    return text;
}

bool TTextEditor::LoadFromFile(const std::string& fileName)
{
    FileText file = DecodeFileText(ReadFileBytes(fileName));
    const std::string& bytes = file.text;
    encoding_ = file.encoding;
    codePage_ = file.codePage;
    fileName_ = fileName;
    cancelLoad_ = false;
    loading_ = true;
    SendMessageA(edit_, EM_SETREADONLY, TRUE, 0);
    // A small first piece puts the first page on screen at once.
    std::size_t start = pieceEnd(bytes, 0, kFirstPiece);
    SetWindowTextA(edit_, bytes.substr(0, start).c_str());
    std::size_t piece = kSmallestPiece;
    while (start < bytes.size() && !cancelLoad_) {
        if (!ProcessPendingMessages()) cancelLoad_ = true;
        if (cancelLoad_ || !IsWindow(edit_)) break;
        const std::size_t end = pieceEnd(bytes, start, piece);
        const DWORD began = GetTickCount();
        // The caret stays where the user put it while the rest comes in.
        DWORD selStart = 0, selEnd = 0;
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
        const int firstVisible = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageA(edit_, WM_SETREDRAW, FALSE, 0);
        appending_ = true;
        // A position past the end stands for the end (-1 would leave the caret where it is).
        SendMessageA(edit_, EM_SETSEL, 0x7FFFFFFE, 0x7FFFFFFE);
        SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(bytes.substr(start, end - start).c_str()));
        SendMessageA(edit_, EM_SETSEL, selStart, selEnd);
        appending_ = false;
        const int nowVisible = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageA(edit_, EM_LINESCROLL, 0, firstVisible - nowVisible);
        SendMessageA(edit_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(edit_, nullptr, FALSE);
        const DWORD took = GetTickCount() - began;
        if (took < kPieceMillis / 2)
            piece = std::min(piece * 2, kLargestPiece);
        else if (took > kPieceMillis * 2)
            piece = std::max(piece / 2, kSmallestPiece);
        start = end;
    }
    loading_ = false;
    if (!IsWindow(edit_)) return false;
    const bool complete = !cancelLoad_;
    if (!complete) SetWindowTextA(edit_, "");
    SendMessageA(edit_, EM_SETREADONLY, readOnly_, 0);
    SetModified(false);
    reportCaret();
    return complete;
}

void TTextEditor::SaveToFile(const std::string& fileName)
{
    FileEncoding encoding = encoding_;
    const std::string text = EncodeFileText(Text(), encoding, codePage_);
    // Written beside the file and moved over it whole: a save that fails half
    // way leaves the file as it was.
    ReplacingFile file(fileName);
    if (!file.opened()) throw AppError("Cannot create file " + fileName + "\r\n" + SysErrorMessage(file.error()));
    if (!file.write(text) || !file.commit())
        throw AppError("Cannot write file " + fileName + "\r\n" + SysErrorMessage(file.error()));
    encoding_ = encoding;
}

void TTextEditor::NewFile(const std::string& fileName)
{
    fileName_ = fileName;
    encoding_ = FileEncoding::Utf8;
    codePage_ = GetACP();
    SetWindowTextA(edit_, "");
    SetModified(false);
    reportCaret();
}

void TTextEditor::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (!loading_) SendMessageA(edit_, EM_SETREADONLY, readOnly, 0);
}

bool TTextEditor::Modified() const { return SendMessageA(edit_, EM_GETMODIFY, 0, 0) != 0; }

void TTextEditor::SetModified(bool modified)
{
    SendMessageA(edit_, EM_SETMODIFY, modified, 0);
    if (!modified) SendMessageA(edit_, EM_EMPTYUNDOBUFFER, 0, 0);
}

bool TTextEditor::CanUndo() const { return SendMessageA(edit_, EM_CANUNDO, 0, 0) != 0; }

std::string TTextEditor::Text() const { return WindowText(edit_); }

void TTextEditor::SetText(const std::string& text)
{
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    SendMessageA(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

int TTextEditor::LineCount() const { return static_cast<int>(SendMessageA(edit_, EM_GETLINECOUNT, 0, 0)); }

std::string TTextEditor::Line(int n) const
{
    if (n < 1 || n > LineCount()) return "";
    const LRESULT start = SendMessageA(edit_, EM_LINEINDEX, n - 1, 0);
    if (start < 0) return "";
    const LRESULT length = SendMessageA(edit_, EM_LINELENGTH, start, 0);
    if (length <= 0) return "";
    // EM_GETLINE takes the buffer size in its first word.
    std::vector<char> buffer(std::max<std::size_t>(static_cast<std::size_t>(length) + 1, sizeof(WORD)));
    *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(std::min<LRESULT>(length, 0xFFFF));
    if (length > 0xFFFF) {
        // Longer than EM_GETLINE can give: take it from the whole text.
        return Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    }
    const LRESULT got = SendMessageA(edit_, EM_GETLINE, n - 1, reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
}

SelectedLines TTextEditor::Selection() const
{
    DWORD start = 0, end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SelectedLines lines;
    lines.any = end > start;
    lines.first = static_cast<int>(SendMessageA(edit_, EM_LINEFROMCHAR, start, 0)) + 1;
    lines.last = lines.first;
    if (lines.any) {
        // A selection that ends where a line begins does not take that line.
        const int endLine = static_cast<int>(SendMessageA(edit_, EM_LINEFROMCHAR, end, 0));
        const LRESULT endLineStart = SendMessageA(edit_, EM_LINEINDEX, endLine, 0);
        lines.last = (static_cast<LRESULT>(end) == endLineStart && endLine + 1 > lines.first) ? endLine : endLine + 1;
    }
    return lines;
}

void TTextEditor::Select(int start, int end)
{
    SendMessageA(edit_, EM_SETSEL, start, end);
    SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
    anchor_ = start;
    reportCaret();
}

bool TTextEditor::FindNext(const std::string& text)
{
    const std::wstring needle = upperCase(ToWide(text));
    if (needle.empty() || needle.size() > static_cast<std::size_t>(kMaxSearchLength)) return false;
    DWORD start = 0, end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t found = upperCase(wideWindowText(edit_)).find(needle, end);
    if (found == std::wstring::npos) return false;
    Select(static_cast<int>(found), static_cast<int>(found + needle.size()));
    return true;
}

int TTextEditor::caretOffset() const
{
    DWORD start = 0, end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The caret is the end that moved away from where the selection was started.
    return static_cast<int>(start) == anchor_ ? static_cast<int>(end) : static_cast<int>(start);
}

void TTextEditor::CaretPosition(int& line, int& column) const
{
    const int caret = caretOffset();
    const int lineIndex = static_cast<int>(SendMessageA(edit_, EM_LINEFROMCHAR, caret, 0));
    line = lineIndex + 1;
    column = caret - static_cast<int>(SendMessageA(edit_, EM_LINEINDEX, lineIndex, 0)) + 1;
}

void TTextEditor::reportCaret()
{
    if (!edit_) return;
    int line = 0, column = 0;
    CaretPosition(line, column);
    if (line == lastLine_ && column == lastColumn_) return;
    lastLine_ = line;
    lastColumn_ = column;
    if (OnStatus) OnStatus(line, column);
}

void TTextEditor::SetOverwrite(bool overwrite)
{
    overwrite_ = overwrite;
    if (GetFocus() == edit_) showCaretShape();
}

void TTextEditor::showCaretShape()
{
    TEXTMETRICA metrics{};
    {
        const WindowDc dc(edit_);
        const SelectedObject font(dc.get(), font_.get());
        GetTextMetricsA(dc.get(), &metrics);
    }
    POINT at{};
    GetCaretPos(&at);
    DestroyCaret();
    CreateCaret(edit_, nullptr, overwrite_ ? metrics.tmAveCharWidth : 1, metrics.tmHeight);
    SetCaretPos(at.x, at.y);
    ShowCaret(edit_);
}

LRESULT TTextEditor::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            SetOverwrite(!overwrite_);
            return 0;
        }
        break;
    case WM_CHAR:
        // Overwrite mode: a typed character replaces the one under the caret, not a line end.
        if (overwrite_ && !readOnly_ && !loading_ && wParam >= ' ') {
            DWORD start = 0, end = 0;
            SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            if (start == end) {
                const int lineIndex = static_cast<int>(SendMessageA(edit_, EM_LINEFROMCHAR, start, 0));
                const LRESULT lineStart = SendMessageA(edit_, EM_LINEINDEX, lineIndex, 0);
                const LRESULT length = SendMessageA(edit_, EM_LINELENGTH, lineStart, 0);
                if (static_cast<LRESULT>(start) < lineStart + length) SendMessageA(edit_, EM_SETSEL, start, start + 1);
            }
        }
        break;
    default: break;
    }

    // The loader's own moves of the selection leave it as the user had it: telling
    // the caret again would walk the line table of a large text for nothing.
    if (appending_) return DefSubclassProc(edit_, message, wParam, lParam);
    // Where the selection stood before, to tell which end the caret is.
    DWORD beforeStart = 0, beforeEnd = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&beforeStart), reinterpret_cast<LPARAM>(&beforeEnd));
    const LRESULT result = DefSubclassProc(edit_, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
        if (overwrite_) showCaretShape();
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case WM_SETTEXT:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: {
        DWORD start = 0, end = 0;
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start == end)
            anchor_ = static_cast<int>(start);
        else if (message == EM_SETSEL)
            anchor_ = static_cast<int>(wParam);
        else if (start != beforeStart && end == beforeEnd)
            anchor_ = static_cast<int>(end);
        else if (end != beforeEnd && start == beforeStart)
            anchor_ = static_cast<int>(start);
        if (message == WM_MOUSEMOVE && !(wParam & MK_LBUTTON)) break;
        reportCaret();
        if (overwrite_ && message == WM_KEYDOWN && GetFocus() == edit_) showCaretShape();
        break;
    }
    default: break;
    }
    return result;
}

LRESULT CALLBACK TTextEditor::editProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    return RunShowingErrors(
        [&] { return reinterpret_cast<TTextEditor*>(self)->handleMessage(message, wParam, lParam); });
}
