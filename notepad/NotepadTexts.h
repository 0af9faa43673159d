// The texts of the notepad window that do not need the system: its caption and
// the file names its dialogs start with. Pure code: no Windows headers.
#pragma once

#include <optional>
#include <string>

#include "tools/Regional.h"

// Name + " ( New File )" without a date, else Name + " ( Date: dd/mm/yyyy hh:mm AM/PM )".
std::string NotepadCaption(const std::string& fileName, const std::optional<CivilDateTime>& lastWrite);

// "File " + Name + "\r\n" + "has been Modified !" + "\r\n" + "Save Changes ?"
std::string SaveChangesQuestion(const std::string& fileName);

// The folder part of a path (empty when it has none) and the name part.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);
// The extension of the name part with every "." removed ("REPORT.TXT" gives "TXT").
std::string DefaultExtensionOf(const std::string& path);
// The name part with its extension changed to NewExtension (which starts with ".").
std::string ChangeExtension(const std::string& name, const std::string& newExtension);
