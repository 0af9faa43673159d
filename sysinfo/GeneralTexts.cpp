/*
 * Builds each General row's display text by joining probe answers with fixed captions and
 * brackets. The helpers only trim and concatenate and never fail.
 */
#include "sysinfo/GeneralTexts.h"

#include "sysinfo/ProbeTexts.h"
#include "tools/TextUtils.h"

std::string CpuRowText(const std::string& processorName, int processorCount)
{
    return processorName + " [" + std::to_string(processorCount) + " CORE]";
}

std::string MotherBoardRowText(const std::string& board, const std::string& bios)
{
    // Only the board text is trimmed; the BIOS text is kept exactly as given.
    return TrimText(board) + " (BIOS " + bios + ")";
}

std::string MemoryRowText(double totalBytes, double availableBytes)
{
    return FormatMegabytes(totalBytes) + " MB  (Free: " + FormatMegabytes(availableBytes) + " MB)";
}

std::string DiskRowText(const std::string& model, const std::string& serial)
{
    return TrimText(model) + " / " + TrimText(serial);
}

std::string OsRowText(const std::string& product, bool windows64, const std::string& version, const std::string& build)
{
    // For example, "Windows 10 Pro", true, "6.3" and "19045" give "Windows 10 Pro (64bit) /
    // Version 6.3 (19045)".
    return product + " " + (windows64 ? "(64bit)" : "(32bit)") + " / Version " + version + " (" + build + ")";
}

std::string UserRowText(const std::string& user, bool administrator)
{
    return user + " " + (administrator ? "(Administrator Rights)" : "(Limited Rights)");
}

std::string IpRowText(const std::string& local, const std::string& list)
{
    return "[Local] " + local + " [Full] " + list;
}

std::string RdpRowText(const std::string& port, const std::string& denyPolicy)
{
    // Any policy value other than exactly "1", including empty text, reads as allowed.
    return port + " [" + (denyPolicy == "1" ? "RDP Denied" : "RDP Allowed") + "]";
}

std::string OfficeText(const std::string& path, const std::string& product, const std::string& version)
{
    return path + " [" + product + " Ver " + version + "]";
}

std::string WordPathIn(const std::string& folder)
{
    std::string path = folder;
    // "C:\Office" and "C:\Office\" both give "C:\Office\WINWORD.EXE". An empty folder gives
    // "\WINWORD.EXE".
    if (path.empty() || path.back() != '\\') path += '\\';
    return path + "WINWORD.EXE";
}
