// The one row shape of every list in the program: a caption (first column) and
// exactly three further texts, shown as far as the list has columns for them.
#pragma once

#include <string>
#include <vector>

struct ListRow {
    std::string caption;
    std::string sub1;
    std::string sub2;
    std::string sub3;

    bool operator==(const ListRow&) const = default;
};

using ListRows = std::vector<ListRow>;
