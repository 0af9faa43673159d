// The one row shape of every list in the program: a caption (first column) and
// exactly three further texts, shown as far as the list has columns for them.
#pragma once

#include <functional>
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

// Where a collector hands its rows, one at a time, as it finds them.
using RowSink = std::function<void(ListRow)>;

// A page's collector: it hands every row to the sink as soon as it has it, so
// the rows found before a failure are already on the page when the error shows.
using Collector = std::function<void(const RowSink&)>;

// A collector from a function that gives all its rows at once.
[[nodiscard]] inline Collector RowsCollector(std::function<ListRows()> collect)
{
    return [collect = std::move(collect)](const RowSink& add) {
        for (ListRow& row : collect()) add(std::move(row));
    };
}

// Everything a collector hands over, in order.
[[nodiscard]] inline ListRows CollectRows(const Collector& collect)
{
    ListRows rows;
    collect([&rows](ListRow row) { rows.push_back(std::move(row)); });
    return rows;
}
