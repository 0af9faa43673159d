// One folder scan of the Tools page over a tree, silent, as a whole process:
//   bench_scans long FOLDER    the "Scan Long File" walk (limit 255)
//   bench_scans inuse FOLDER   the "Scan File in Use" walk
// Prints whether something was found.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ToolsCommands.h"
#include "tools/ui/Utils.h"

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const std::string mask = ScanMask(argv[2]);
    bool found = false;
    if (std::strcmp(argv[1], "long") == 0)
        found = I_DirHasLongFileNames(mask, kLongFileLimit, true, false);
    else if (std::strcmp(argv[1], "inuse") == 0)
        found = I_DirHasFileInUse(mask, true, false);
    else
        return 2;
    std::printf("%s\n", found ? "found" : "none");
    return 0;
}
