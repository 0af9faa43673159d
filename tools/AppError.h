// An error the program reports to its caller: the window shows it in the
// application's error box, "/report" on its console line.
#pragma once

#include <stdexcept>

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
