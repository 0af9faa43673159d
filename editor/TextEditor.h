// The notepad's text editor: a multi-line edit control with a fixed-pitch font,
// loading and saving files in the encoding they came in (CR LF), a modified flag,
// line access, selected lines, a forward search and a caret status event.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/Gui.h"
#include "tools/Utf8.h"

// A file's text as the edit control takes it (the process's code page), and
// how the file was written, so that a save writes it back the same way.
struct FileText {
    std::string text;
    FileEncoding encoding = FileEncoding::Utf8;
    UINT codePage = CP_UTF8; // of a Legacy file
};
// Where the process's code page is UTF-8: UTF-8 with or without its mark and
// UTF-16 of either order go in as UTF-8; bytes that are not UTF-8 are read in
// the system's legacy ANSI code page. Elsewhere the bytes go in as they are.
FileText DecodeFileText(std::string bytes);
// The text as the file is to hold it, in Encoding; a Legacy text with a
// character its code page lacks is written as UTF-8 and Encoding says so.
std::string EncodeFileText(const std::string& text, FileEncoding& encoding, UINT codePage);

struct SelectedLines {
    bool any = false; // false: nothing selected, the lines are those of the caret
    int first = 0;    // numbered from 1
    int last = 0;
};

class TTextEditor {
public:
    static constexpr int kMaxSearchLength = 255;
    static constexpr int kPointSize = 8;
    static constexpr const char* kFontName = "Courier New";

    TTextEditor() = default;
    TTextEditor(const TTextEditor&) = delete;
    TTextEditor& operator=(const TTextEditor&) = delete;
    ~TTextEditor();

    void create(HWND parent, int id, const RECT& bounds);
    HWND handle() const { return edit_; }

    // Loads the file's bytes. Large files go in in pieces while the window keeps
    // answering; the control is read-only until the last piece is in. False when
    // CancelLoad stopped it (the text is then empty). Throws AppError when the
    // file cannot be read.
    bool LoadFromFile(const std::string& fileName);
    void CancelLoad() { cancelLoad_ = true; }
    bool Loading() const { return loading_; }
    // Writes the text as it stands, whole or not at all (an old file stays as it
    // was when the write fails); throws AppError when the file cannot be written.
    // The file keeps the encoding it was loaded in (see EncodeFileText).
    void SaveToFile(const std::string& fileName);
    FileEncoding Encoding() const { return encoding_; }
    // An empty text under FileName (nothing is written until a save).
    void NewFile(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    bool Modified() const;
    // Clearing also forgets what Undo could bring back.
    void SetModified(bool modified);
    bool CanUndo() const;

    std::string Text() const;
    void SetText(const std::string& text); // replaces the text as a user edit (undoable)
    int LineCount() const;
    // The text of line N (from 1) without its line end; empty outside the text.
    std::string Line(int n) const;

    SelectedLines Selection() const;
    void Select(int start, int end);
    // Searches forward from the end of the selection, matching case as typed or not
    // (letters in either case match); selects the match and brings it into view.
    // A text longer than kMaxSearchLength, or an empty one, is never found.
    bool FindNext(const std::string& text);

    // Caret position (line and column, both from 1), raised when it changes.
    std::function<void(int line, int column)> OnStatus;
    void CaretPosition(int& line, int& column) const;

    // Overwrite mode (Insert toggles it) shows a block caret.
    bool Overwrite() const { return overwrite_; }
    void SetOverwrite(bool overwrite);

    // The editor's font for another device (a printer): same face and point size.
    UniqueFont CreateFontFor(HDC dc) const;
    // The same point size for a screen of Dpi (the window moved to another screen).
    void SetScreenDpi(UINT dpi);

private:
    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void reportCaret();
    void showCaretShape();
    int caretOffset() const;

    HWND edit_ = nullptr;
    UniqueFont font_;
    std::string fileName_;
    FileEncoding encoding_ = FileEncoding::Utf8;
    UINT codePage_ = CP_UTF8;
    bool readOnly_ = false;
    bool overwrite_ = false;
    bool loading_ = false;
    bool cancelLoad_ = false;
    bool appending_ = false; // the loader is putting a piece in
    int anchor_ = 0;         // the selection end that stays when Shift moves the caret
    int lastLine_ = 0;
    int lastColumn_ = 0;
};

// Reads a whole file (shared for reading and writing by others); throws AppError.
std::string ReadFileBytes(const std::string& fileName);
