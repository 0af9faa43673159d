// A program that carries a version resource (each build links another one) and
// can stay running for the process tests:  --sleep MS  waits that long, then exits.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sleep") == 0) Sleep(static_cast<DWORD>(std::atoi(argv[i + 1])));
    return 0;
}
