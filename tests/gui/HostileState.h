// A seeded generator of hostile machine states in the test's own prefix: thousands
// of uninstall keys with values of every type, AutoRun values and Startup-folder
// entries that point at missing, locked and link files. The same seed makes the
// same state; the generator knows which rows the program must show for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"

namespace hostile {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// What one value of the registry holds, as written through the wide API.
struct Value {
    std::wstring name;
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
};

// The text the program shows for a value read through the ANSI API: strings up
// to their first zero in the ANSI code page, numbers of the right size in
// decimal, everything else empty.
std::string ShownText(const Value& value);
// A wide text as the ANSI API hands it out.
std::string Ansi(const std::wstring& text);

struct Sizes {
    int uninstallKeys = 5000;
    int autoRunValuesPerKey = 12;
    int startupEntries = 24;
};

class State {
public:
    // Writes the state for Seed; everything it made goes again when it goes.
    State(unsigned seed, const Sizes& sizes);
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    unsigned seed() const { return seed_; }
    // Everything the generator made carries this text at the start of its name.
    const std::string& marker() const { return marker_; }

    // The uninstall keys a deleter removes while the program reads, in two halves.
    const std::vector<std::wstring>& doomed(int half) const { return doomed_[half]; }
    // The rows each page must show: Installed Programs for the keys that stay,
    // and for each doomed key the row it shows if it is still read.
    Rows programRows(bool withDoomed) const;
    Row doomedRow(const std::string& keyName) const;
    const Rows& autoRunRows() const { return autoRunRows_; }
    const Rows& startupRows() const { return startupRows_; }

    // True for a row of a list that the generator made: its text in Column
    // (the key name on Installed Programs, else the caption) has the marker, or
    // is empty (the unnamed AutoRun values it writes).
    bool ours(const Row& row, size_t column) const;

    // The folders whose files the program must leave alone.
    std::vector<std::string> folders() const;

private:
    void makeUninstallKeys(int count);
    void makeAutoRun(int perKey);
    void makeStartup(int count);
    std::wstring text(int maxLength);
    std::wstring keyName(int index, bool doomed);
    Value randomValue(const std::wstring& name, bool wantsText);

    unsigned seed_;
    std::mt19937 random_;
    std::string marker_;
    std::wstring wideMarker_;
    std::map<std::string, Row> programs_; // by key name as the program shows it
    std::vector<std::string> doomedNames_;
    std::vector<std::wstring> doomed_[2];
    Rows autoRunRows_;
    Rows startupRows_;

    struct WrittenValue {
        HKEY root;
        std::wstring path;
        std::wstring name;
    };
    std::vector<WrittenValue> autoRunValues_;
    std::vector<std::pair<HKEY, std::wstring>> createdKeys_;
    std::vector<std::string> startupFiles_;
    std::string startupFolder_;
    std::unique_ptr<fixtures::TempFolder> targets_;
    std::vector<std::unique_ptr<fixtures::FileHolder>> holders_;
};

// Everything under the registry branches the program reads, key by key and value
// by value, leaving out the keys whose name holds Skip.
std::map<std::wstring, std::wstring> RegistrySnapshot(const std::wstring& skip);
// Names, sizes and write times of every file below the folders.
std::map<std::string, std::string> FileSnapshot(const std::vector<std::string>& folders);

} // namespace hostile
