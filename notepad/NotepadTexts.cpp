/*
 * Builds the notepad's caption and prompt texts and splits file names into folder, name and
 * extension, treating "\", "/" and ":" alike as separators.
 */
#include "notepad/NotepadTexts.h"

std::string NotepadCaption(const std::string& fileName, const std::optional<CivilDateTime>& lastWrite)
{
    if (!lastWrite) return fileName + " ( New File )";
    const FormatSettings& settings = ProgramFormatSettings();
    return fileName + " ( Date: " + FormatDatePicture("dd/mm/yyyy", lastWrite->date, settings) + " " +
           FormatTimePicture("hh:mm tt", *lastWrite, settings) + " )";
}

std::string SaveChangesQuestion(const std::string& fileName)
{
    return "File " + fileName + "\r\n" + "has been Modified !" + "\r\n" + "Save Changes ?";
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/:");
    if (slash == std::string::npos) return "";
    // "C:\" keeps its backslash; "C:" stays a drive.
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);
    // A drive-relative name such as "C:notes.txt" keeps its colon and gives "C:".
    if (path[slash] == ':') return path.substr(0, slash + 1);
    // Otherwise the separator is dropped: "C:\dir\a.txt" gives "C:\dir".
    return path.substr(0, slash);
}

std::string NameOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DefaultExtensionOf(const std::string& path)
{
    const std::string name = NameOfPath(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string extension;
    // Only the text after the last dot is taken, so "a.tar.gz" gives "gz" and "notes." gives "".
    for (char c : name.substr(dot))
        if (c != '.') extension += c;
    return extension;
}

std::string ChangeExtension(const std::string& name, const std::string& newExtension)
{
    const std::size_t slash = name.find_last_of("\\/:");
    const std::size_t dot = name.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\my.dir\notes" with ".bak" gives
    // "C:\my.dir\notes.bak".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + newExtension;
    return name.substr(0, dot) + newExtension;
}
