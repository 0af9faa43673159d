// The interface between the viewer and its two ZIP libraries, ZipDll.dll (create
// and add) and UnzDll.dll (test and extract). Both sides include this one file.
//
// The command records are zero-filled, little-endian; a boolean is 32 bits, -1
// for true and 0 for false. In the 32-bit build every offset is fixed (checked
// below); in the 64-bit build addresses are pointer-sized and the records widen.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define ZIPDLL_CALL __stdcall
#else
#define ZIPDLL_CALL
#endif

namespace zipdll {

using Bool32 = std::int32_t;
constexpr Bool32 kTrue = -1;
constexpr Bool32 kFalse = 0;

// Version of the record layout the caller fills, and the lowest library version it accepts.
constexpr std::int32_t kInterfaceVersion = 160;
constexpr std::int32_t kRequiredVersion = 160;
// The last field of both command records: a caller built against another layout
// puts something else there, and the library refuses the call.
constexpr std::int32_t kRecordCheck = 7;

// What the callback returns.
constexpr int kContinue = 0;
constexpr int kStop = -1;

// Callback codes sent by the libraries.
enum CallbackCode : std::int32_t {
    kFileBegin = 1,       // text: the entry's name; number: its size (in batch units)
    kProgress = 2,        // number: bytes done since the last progress call (in batch units)
    kEndBatch = 3,        // number: entries processed
    kMessageLine = 4,     // text: a trace line (trace switch on), or empty while the library is busy
    kBatchFileCount = 5,  // number: entries in the batch
    kBatchStart = 6,      // number: the batch's total size (in batch units)
    kPasswordRequest = 8, // text: entry name in, password out; number: attempts left; flag: 1 = answered
    kCrcErrorQuery = 9,   // text: entry name; flag out: 1 = keep the extracted file
    kOverwriteQuery = 10, // text: file name; number: 1 = existing file older; flag out: 1 = overwrite
    kMessage = 11,        // text: the message; number: its level (below)
};

// Level of a kMessage callback (low byte of its number); 4 to 9 are errors.
enum MessageLevel : std::int32_t {
    kInfo = 0,
    kWarning = 1,
    kErrorFormat = 4,   // the archive is not a ZIP file or its directory is damaged
    kErrorData = 5,     // bad CRC, size or compressed data
    kErrorPassword = 6, // no or wrong password
    kErrorInput = 7,    // a file to add cannot be found or read
    kErrorOutput = 8,   // the archive or an extracted file cannot be written
    kErrorLimit = 9,    // beyond what the format without Zip64 holds, or not supported
};

// Byte counts in callbacks are 32-bit: a batch of 2 GiB or more is counted in
// units of 2^shift bytes, the same unit for its total and its progress.
constexpr int kMaxBatchUnits = 0x7FFFFFFF;

struct CallbackRecord {
    std::uint32_t reserved0;
    void* caller; // 4: from the command record
    std::int32_t reserved8;
    std::int32_t reserved12;
    std::int32_t code;   // 16
    std::int32_t flag;   // 20
    std::int32_t number; // 24
    char text[513];      // 28: zero-terminated, up to 512 characters
};

using Callback = int(ZIPDLL_CALL*)(CallbackRecord* record);

// How ZipDll encrypts the entries it adds with a password. A caller that
// zero-fills the record gets the traditional scheme, as before the field.
enum Encryption : std::int32_t {
    kEncryptTraditional = 0, // PKWARE's: every reader knows it, but a few known bytes break it
    kEncryptAes256 = 1,      // AES-256 in the AE-2 layout (method 99)
};

// What to add: a file, a folder, or a folder with a file pattern.
struct AddFileSpec {
    const char* spec;          // 0
    std::int32_t reserved4[2]; // 4
    const char* password;      // 12: password of these files when encrypt is set; null: the command's
    Bool32 encrypt;            // 16: encrypt these files even when the command does not
    std::int16_t recurse;      // 20: -1 to walk subfolders
    std::int16_t reserved22;
    std::int32_t reserved24[3]; // 24
    const char* rootDir;        // 36: names are relative to it; empty: to the file pattern's own folder
    std::int32_t reserved40[16];
};

struct AddCommand {
    std::uint32_t reserved0;
    void* caller;         // 4
    std::int32_t version; // 8
    Callback callback;    // 12
    Bool32 trace;         // 16: send kMessageLine lines
    const char* password; // 20
    std::int32_t reserved24;
    Bool32 encrypt;       // 28: encrypt with password; refused without one
    Bool32 includeHidden; // 32: add hidden and system files too
    std::int32_t reserved36[2];
    Bool32 noFolderEntries; // 44: no entries of their own for folders
    std::int32_t reserved48[2];
    Bool32 progress;    // 56: send kProgress
    std::int32_t level; // 60: deflate level 0 to 9 (0 stores)
    std::int32_t reserved64[2];
    Bool32 namesOnly;     // 72: store file names without their folders
    std::int16_t recurse; // 76: -1 to walk subfolders
    std::int16_t reserved78;
    Bool32 add;       // 80: add to (or create) the archive
    Bool32 moveFiles; // 84: delete the files once the archive holds them
    std::int32_t reserved88[2];
    Bool32 update;  // 96: add new files, replace entries only when the file is newer
    Bool32 freshen; // 100: only replace entries whose file is newer, add none
    std::int32_t reserved104[4];
    std::int32_t specCount; // 120
    const char* archive;    // 124
    const char* tempDir;    // 128: not needed: the new archive is written beside the old one
    const char* comment;    // 132: archive comment (OEM code page), or null
    std::int32_t reserved136;
    const AddFileSpec* specs; // 140
    std::int32_t encryption;  // 144: an Encryption value
    std::int32_t reserved148[16];
    std::int32_t recordCheck; // 212: kRecordCheck
};

// Which entries to test or extract: a name with * and ? wildcards.
struct TestFileSpec {
    const char* spec; // 0
    std::int32_t reserved4[17];
};

struct TestCommand {
    std::uint32_t reserved0;
    void* caller;         // 4
    std::int32_t version; // 8
    Callback callback;    // 12
    std::int32_t reserved16[2];
    const char* password; // 24
    Bool32 testOnly;      // 28: check every entry, write nothing
    std::int32_t reserved32[2];
    Bool32 progress; // 40: send kProgress
    std::int32_t reserved44;
    Bool32 overwriteAll;       // 48
    Bool32 overwriteOlder;     // 52: replace only files older than the entry
    Bool32 namesOnly;          // 56: extract without the stored folder names
    Bool32 askOverwrite;       // 60: ask through kOverwriteQuery
    std::int32_t specCount;    // 64: 0 means every entry
    const char* archive;       // 68
    const TestFileSpec* specs; // 72
    std::int32_t reserved76[7];
    std::int32_t messageLevel; // 104: 3 reports errors, warnings and file begins
    const char* baseDir;       // 108: extraction folder, with a trailing backslash
    std::int32_t reserved112[8];
    std::int32_t recordCheck; // 144: kRecordCheck
};

using ZipDllExecFn = int(ZIPDLL_CALL*)(AddCommand* command);
using UnzDllExecFn = int(ZIPDLL_CALL*)(TestCommand* command);
using VersionFn = int(ZIPDLL_CALL*)();

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(void*) == 4);
static_assert(offsetof(CallbackRecord, caller) == 4 && offsetof(CallbackRecord, code) == 16 &&
              offsetof(CallbackRecord, flag) == 20 && offsetof(CallbackRecord, number) == 24 &&
              offsetof(CallbackRecord, text) == 28);
static_assert(sizeof(AddFileSpec) == 104);
static_assert(offsetof(AddFileSpec, password) == 12 && offsetof(AddFileSpec, encrypt) == 16 &&
              offsetof(AddFileSpec, recurse) == 20 && offsetof(AddFileSpec, rootDir) == 36);
static_assert(sizeof(AddCommand) == 216);
static_assert(offsetof(AddCommand, caller) == 4 && offsetof(AddCommand, version) == 8 &&
              offsetof(AddCommand, callback) == 12 && offsetof(AddCommand, trace) == 16 &&
              offsetof(AddCommand, password) == 20 && offsetof(AddCommand, encrypt) == 28 &&
              offsetof(AddCommand, includeHidden) == 32 && offsetof(AddCommand, noFolderEntries) == 44 &&
              offsetof(AddCommand, progress) == 56 && offsetof(AddCommand, level) == 60 &&
              offsetof(AddCommand, namesOnly) == 72 && offsetof(AddCommand, recurse) == 76 &&
              offsetof(AddCommand, add) == 80 && offsetof(AddCommand, moveFiles) == 84 &&
              offsetof(AddCommand, update) == 96 && offsetof(AddCommand, freshen) == 100 &&
              offsetof(AddCommand, specCount) == 120 && offsetof(AddCommand, archive) == 124 &&
              offsetof(AddCommand, tempDir) == 128 && offsetof(AddCommand, comment) == 132 &&
              offsetof(AddCommand, specs) == 140 && offsetof(AddCommand, encryption) == 144 &&
              offsetof(AddCommand, recordCheck) == 212);
static_assert(sizeof(TestFileSpec) == 72);
static_assert(sizeof(TestCommand) == 148);
static_assert(offsetof(TestCommand, caller) == 4 && offsetof(TestCommand, version) == 8 &&
              offsetof(TestCommand, callback) == 12 && offsetof(TestCommand, password) == 24 &&
              offsetof(TestCommand, testOnly) == 28 && offsetof(TestCommand, progress) == 40 &&
              offsetof(TestCommand, overwriteAll) == 48 && offsetof(TestCommand, overwriteOlder) == 52 &&
              offsetof(TestCommand, namesOnly) == 56 && offsetof(TestCommand, askOverwrite) == 60 &&
              offsetof(TestCommand, specCount) == 64 && offsetof(TestCommand, archive) == 68 &&
              offsetof(TestCommand, specs) == 72 && offsetof(TestCommand, messageLevel) == 104 &&
              offsetof(TestCommand, baseDir) == 108 && offsetof(TestCommand, recordCheck) == 144);
#endif

} // namespace zipdll
