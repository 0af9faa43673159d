#include "platform/Clipboard.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

// Global memory for the clipboard holding Size bytes copied from Data.
HGLOBAL globalCopy(const void* data, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

// Hands Memory to the clipboard, which owns it only when it accepts it.
bool offer(UINT format, HGLOBAL memory)
{
    if (!memory) return false;
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

} // namespace

bool SetClipboardText(HWND owner, const std::string& text)
{
    // Another program may hold the clipboard for a moment.
    bool open = false;
    for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(owner)); ++attempt) Sleep(20);
    if (!open) return false;
    EmptyClipboard();
    bool ok = offer(CF_TEXT, globalCopy(text.c_str(), text.size() + 1));

    const std::wstring wide = ToWide(text);
    ok = offer(CF_UNICODETEXT, globalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t))) && ok;
    CloseClipboard();
    return ok;
}
