// The release the program is: its date, and the main window's caption that
// the text report repeats.
#pragma once

#include <string>

#include "platform/Application.h"

inline constexpr char kReleaseDate[] = "03/07/2023";

// The application title, " - Release " and the release date.
inline std::string MainWindowCaption() { return ApplicationTitle() + " - Release " + kReleaseDate; }
