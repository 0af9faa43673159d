// The program's common routines: start-up settings, file and folder tests with
// their standard messages, shell execution, run-and-wait and folder scans.
// All run on the user-interface thread and block it until they return.
#pragma once

#include <string>
#include <string_view>

#include "tools/AppError.h"
#include "tools/Regional.h"
#include "tools/TextUtils.h"

// Fixes the formatting settings (whatever the user's locale) and checks them.
bool I_WINResetRegional();
// The same with given settings: applies them, then parses "31/12/2000" with them.
bool ApplyRegionalSettings(FormatSettings settings);

bool I_Confirm(std::string_view message);

bool I_FileExists(const std::string& fileName, bool showMessage);
bool I_FileInUse(const std::string& fileName);
bool I_DirHasLongFileNames(const std::string& mask, int maxLength, bool recurse, bool showMessage);
bool I_DirHasFileInUse(const std::string& mask, bool recurse, bool showMessage);
// Throws AppError("Not a valid Drive ID") for a character that is not a drive letter.
bool I_DriveReady(char drive, bool showMessage);
[[nodiscard]] bool I_DeleteFile(const std::string& fileName, bool confirm, bool showError);

bool I_ExecuteFile(const std::string& fileName, const std::string& parameters, const std::string& folder,
                   int showCommand, bool confirm);
bool I_ShellOpen(const std::string& target);
// Runs CommandLine and waits for it without time limit; the exit code, or 0
// (after an error box) when it cannot be started.
int I_WinExecAndWait32(const std::string& commandLine, int showWindow);

// The system's message text for an error code, without trailing line breaks and full stops.
std::string SysErrorMessage(unsigned long code);
