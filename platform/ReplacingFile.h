// A file written under a temporary name beside its target and moved over the
// target only when every byte is written, so that a write that fails half way
// leaves the previous file as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/UniqueHandle.h"

class ReplacingFile {
public:
    // Creates the temporary file; opened() is false when the target cannot be
    // written (missing folder, read-only or locked file, a folder of that name).
    explicit ReplacingFile(std::string fileName);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Without a commit the temporary file goes and the target stays untouched.
    ~ReplacingFile();

    [[nodiscard]] bool opened() const { return file_.valid(); }
    [[nodiscard]] bool write(std::string_view bytes);
    // Flushes, closes and moves the new file over the target; false when any step fails.
    [[nodiscard]] bool commit();

    const std::string& temporaryName() const { return temporary_; }
    // The system's error code of the step that failed (0 while none has).
    unsigned long error() const { return error_; }

private:
    void fail();
    void discard();

    std::string target_;
    std::string temporary_;
    UniqueHandle file_;
    unsigned long error_ = 0;
};
