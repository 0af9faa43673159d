// The command records AddFiles and ExtractFiles hand to the libraries, made
// from the component's options.
#include <windows.h>

#include "notepad/Zip.h"

namespace {

// Converts the copy in place, keeping its length; an empty string is returned untouched.
std::string ansiToOem(std::string text)
{
    if (!text.empty()) CharToOemBuffA(text.c_str(), text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

// Each string the record points to is copied into a member first, so the record's pointers stay
// valid for as long as this object lives, whatever the component does meanwhile.
AddCommandRecord::AddCommandRecord(TZip& zip)
{
    const std::uint8_t options = zip.AddOptions;
    auto bit = [&](int n) { return (options >> n) & 1; };
    auto flag = [](bool value) { return value ? zipdll::kTrue : zipdll::kFalse; };
    const bool havePassword = !zip.password_.empty();
    password_ = zip.password_;
    archive_ = zip.zipFileName_;
    tempDir_ = zip.TempDir;
    // The archive comment is sent back in the OEM code page when the entries were found to be OEM,
    // matching what the directory reader decided.
    comment_ = zip.dir_.oem ? ansiToOem(zip.dir_.comment) : zip.dir_.comment;
    specs_ = zip.FileSpecs;

    zipdll::AddCommand& r = record_;
    r.caller = &zip;
    r.version = zipdll::kInterfaceVersion;
    r.callback = ZipCallback;
    r.trace = zipdll::kFalse;
    r.password = havePassword ? password_.c_str() : nullptr;
    r.encrypt = flag(havePassword);
    r.includeHidden = flag(bit(6));
    r.noFolderEntries = flag(!bit(4));
    r.progress = zipdll::kTrue;
    r.level = 9;
    // Paths are kept when bit 2 or bit 3 is set. With the default AddOptions of 2, only bit 1 is
    // set, so: names only, no recursion, update on, freshen off.
    r.namesOnly = flag(!bit(2) && !bit(3));
    r.recurse = static_cast<std::int16_t>(bit(2) ? -1 : 0);
    r.add = zipdll::kTrue;
    r.moveFiles = flag(bit(7));
    r.update = flag(bit(1));
    // Bit 1 wins over bit 0, so update and freshen are never both on.
    r.freshen = flag(!bit(1) && bit(0));
    r.specCount = static_cast<std::int32_t>(specs_.size());
    r.archive = archive_.c_str();
    r.tempDir = tempDir_.c_str();
    r.comment = comment_.empty() ? nullptr : comment_.c_str();
    // The size is fixed before any pointer into files_ is taken, and it is not changed afterwards,
    // so r.specs stays valid.
    files_.resize(specs_.size());
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        zipdll::AddFileSpec& f = files_[i];
        f.spec = specs_[i].c_str();
        f.password = r.password;
        f.encrypt = r.encrypt;
        f.recurse = r.recurse;
        f.rootDir = root_.c_str();
    }
    r.specs = files_.empty() ? nullptr : files_.data();
    r.encryption = zip.Encryption;
    r.recordCheck = zipdll::kRecordCheck;
}

TestCommandRecord::TestCommandRecord(TZip& zip)
{
    const std::uint8_t options = zip.ExtractOptions;
    auto bit = [&](int n) { return (options >> n) & 1; };
    auto flag = [](bool value) { return value ? zipdll::kTrue : zipdll::kFalse; };
    password_ = zip.password_;
    archive_ = zip.zipFileName_;
    baseDir_ = zip.extractFolder();
    specs_ = zip.FileSpecs;

    zipdll::TestCommand& r = record_;
    r.caller = &zip;
    r.version = zipdll::kInterfaceVersion;
    r.callback = ZipCallback;
    r.password = password_.empty() ? nullptr : password_.c_str();
    // With the default ExtractOptions of 1, this is off, overwriteAll is on and askOverwrite is
    // off.
    r.testOnly = flag(bit(2));
    r.progress = zipdll::kTrue;
    // The first of bits 0, 1 and 2 that is set decides how existing files are treated.
    r.overwriteAll = flag(bit(0));
    r.overwriteOlder = flag(!bit(0) && bit(1));
    r.namesOnly = flag(bit(4));
    r.askOverwrite = flag(!bit(0) && !bit(1) && !bit(2));
    r.specCount = static_cast<std::int32_t>(specs_.size());
    r.archive = archive_.c_str();
    files_.resize(specs_.size());
    // Each spec points into specs_, which this object owns, not into the component's FileSpecs.
    for (std::size_t i = 0; i < specs_.size(); ++i) files_[i].spec = specs_[i].c_str();
    r.specs = files_.empty() ? nullptr : files_.data();
    r.messageLevel = 3;
    r.baseDir = baseDir_.c_str();
    r.recordCheck = zipdll::kRecordCheck;
}
