// What a collector hands over: rows made from the records it read, and the
// errors the user is to be told of, in the order they came.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The one row shape of every list in the program: a caption (first column) and
// exactly three further texts, shown as far as the list has columns for them.
struct ListRow {
    std::string caption;
    std::string sub1;
    std::string sub2;
    std::string sub3;

    bool operator==(const ListRow&) const = default;
};

using ListRows = std::vector<ListRow>;

// A column of a list: its caption and its width at 96 DPI.
struct ListColumn {
    const char* caption;
    int width;
};

// A value the JSON report carries after a row's column texts, where the texts
// hide it (a size rounded for reading, two values shown as one text).
struct RowField {
    // Nothing (JSON null), a text in the program's code page, or a whole number.
    using Value = std::variant<std::monostate, std::string, int64_t>;
    std::string key;
    Value value;

    bool operator==(const RowField&) const = default;
};

// A row of an inventory: the texts the list shows and the text report writes,
// the typed values for the JSON report, and the record it was made from, which
// the page's actions act on.
struct InventoryRow {
    ListRow texts;
    std::vector<RowField> fields{};
    std::any record{};

    InventoryRow(ListRow rowTexts) : texts(std::move(rowTexts)) {}
    InventoryRow(ListRow rowTexts, std::vector<RowField> rowFields, std::any rowRecord)
        : texts(std::move(rowTexts)), fields(std::move(rowFields)), record(std::move(rowRecord))
    {
    }

    // The record as a Record, or null when the row holds another kind or none.
    template <typename Record>
    const Record* recordAs() const
    {
        return std::any_cast<Record>(&record);
    }
};

using InventoryRows = std::vector<InventoryRow>;

// Texts of error boxes a probe would have the user see; collectors gather them
// instead of showing them, and the caller shows or reports them.
using Notices = std::vector<std::string>;

// Where a collector hands its rows, one at a time as it finds them, and the
// errors it met, each at its place among the rows.
class RowSink {
public:
    using AddRow = std::function<void(InventoryRow)>;
    using AddNotice = std::function<void(std::string)>;

    RowSink(AddRow addRow, AddNotice addNotice = {}) : addRow_(std::move(addRow)), addNotice_(std::move(addNotice)) {}
    void operator()(InventoryRow row) const { addRow_(std::move(row)); }
    // An error for the user; dropped where nobody asked for them.
    void notice(std::string text) const
    {
        if (addNotice_) addNotice_(std::move(text));
    }

private:
    AddRow addRow_;
    AddNotice addNotice_;
};

// A page's collector: it hands every row to the sink as soon as it has it, so
// the rows found before a failure are already on the page when the error shows.
using Collector = std::function<void(const RowSink&)>;

// A collector from a function that gives all its rows at once.
template <typename Collect>
[[nodiscard]] Collector RowsCollector(Collect collect)
{
    return [collect = std::move(collect)](const RowSink& add) {
        for (auto& row : collect()) add(InventoryRow(std::move(row)));
    };
}

// Everything a collector hands over, in order; its notices into Notices when given.
[[nodiscard]] inline InventoryRows CollectInventoryRows(const Collector& collect, Notices* notices = nullptr)
{
    InventoryRows rows;
    collect(RowSink([&rows](InventoryRow row) { rows.push_back(std::move(row)); },
                    [notices](std::string text) {
                        if (notices) notices->push_back(std::move(text));
                    }));
    return rows;
}

// The texts of every row a collector hands over.
[[nodiscard]] inline ListRows CollectRows(const Collector& collect)
{
    ListRows rows;
    collect(RowSink([&rows](InventoryRow row) { rows.push_back(std::move(row.texts)); }));
    return rows;
}

// The texts of rows.
[[nodiscard]] inline ListRows TextsOf(const InventoryRows& rows)
{
    ListRows texts;
    texts.reserve(rows.size());
    for (const InventoryRow& row : rows) texts.push_back(row.texts);
    return texts;
}
