/*
 * Orders list cells naturally. Each cell is cut into text and number runs; numbers compare by
 * digit value, understanding thousands groups and dotted version parts. Text runs use a comparison
 * passed in by the caller. SortedRowOrder returns the display order as row indexes, and the
 * original index breaks every tie, so the order is total. OrderAfterHeaderClick toggles the
 * direction on a repeated column.
 */
#include "app/ListSort.h"

#include <algorithm>
#include <numeric>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "," followed by exactly three digits joins two digit groups of one number.
bool groupFollows(const std::string& text, size_t at)
{
    // "1,234" joins; "1,2345" does not, because a fourth digit follows, and neither does "1,23".
    return at + 3 < text.size() && text[at] == ',' && isDigit(text[at + 1]) && isDigit(text[at + 2]) &&
           isDigit(text[at + 3]) && (at + 4 == text.size() || !isDigit(text[at + 4]));
}

// A text cut into runs: numbers (the digits of each part, without separators
// or leading zeros; kept as text, a part may be longer than any integer type)
// and the texts between them.
struct Run {
    bool number = false;
    std::vector<std::string> parts; // a number's parts
    std::string text;               // a text's characters
};

// "v1,234.05x" becomes text "v", a number with parts "1234" and "5", and text "x".
std::vector<Run> runsOf(const std::string& text)
{
    std::vector<Run> runs;
    size_t at = 0;
    while (at < text.size()) {
        Run run;
        if (!isDigit(text[at])) {
            while (at < text.size() && !isDigit(text[at])) run.text += text[at++];
            runs.push_back(std::move(run));
            continue;
        }
        run.number = true;
        while (true) {
            std::string part;
            while (true) {
                while (at < text.size() && isDigit(text[at])) part += text[at++];
                if (!groupFollows(text, at)) break;
                ++at;
            }
            const size_t first = part.find_first_not_of('0');
            // An all-zero part becomes empty, so "0" and "000" are equal and smaller than any
            // non-zero part.
            run.parts.push_back(first == std::string::npos ? std::string() : part.substr(first));
            // A "." with a digit after it starts the next part of a version.
            if (at + 1 < text.size() && text[at] == '.' && isDigit(text[at + 1]))
                ++at;
            else
                break;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

int comparePart(const std::string& a, const std::string& b)
{
    // Parts carry no leading zeros, so the longer one is larger: "99" comes before "100". At equal
    // length, comparing the digits as text gives the numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

ListSortOrder OrderAfterHeaderClick(ListSortOrder current, int column)
{
    // Clicking the sorted column again reverses the direction; a new column always starts
    // ascending.
    if (current.column == column) return ListSortOrder{column, !current.descending};
    return ListSortOrder{column, false};
}

const std::string& CellText(const ListRow& row, int column)
{
    // Columns past the third compare as empty; the static gives the returned reference a lifetime
    // beyond the call.
    static const std::string kNone;
    switch (column) {
    case 0: return row.caption;
    case 1: return row.sub1;
    case 2: return row.sub2;
    case 3: return row.sub3;
    default: return kNone;
    }
}

int CompareCells(const std::string& a, const std::string& b, const TextCompare& text)
{
    const std::vector<Run> runsA = runsOf(a);
    const std::vector<Run> runsB = runsOf(b);
    for (size_t i = 0; i < std::min(runsA.size(), runsB.size()); ++i) {
        const Run& runA = runsA[i];
        const Run& runB = runsB[i];
        // Where one cell has a number and the other text at the same run, the number comes first:
        // "2abc" before "abc".
        if (runA.number != runB.number) return runA.number ? -1 : 1;
        if (!runA.number) {
            // The caller's result is reduced to -1, 0 or 1.
            if (const int byText = sign(text(runA.text, runB.text))) return byText;
            continue;
        }
        const size_t common = std::min(runA.parts.size(), runB.parts.size());
        for (size_t part = 0; part < common; ++part)
            if (const int byPart = comparePart(runA.parts[part], runB.parts[part])) return byPart;
        // 1.2 before 1.2.1
        if (runA.parts.size() != runB.parts.size()) return runA.parts.size() < runB.parts.size() ? -1 : 1;
    }
    // When one cell's runs are a prefix of the other's, the shorter comes first: "file" before
    // "file2".
    if (runsA.size() != runsB.size()) return runsA.size() < runsB.size() ? -1 : 1;
    // Equal by value ("007" and "7"): the texts themselves decide, so that the order is total.
    return sign(text(a, b));
}

bool ShownBefore(const ListRow& a, size_t indexA, const ListRow& b, size_t indexB, ListSortOrder order,
                 const TextCompare& text)
{
    // Descending swaps both the rows and their indexes, so it is the exact reverse of ascending,
    // ties included: equal rows then appear latest-first.
    if (order.descending) return ShownBefore(b, indexB, a, indexA, ListSortOrder{order.column, false}, text);
    if (order.active())
        if (const int byCell = CompareCells(CellText(a, order.column), CellText(b, order.column), text))
            return byCell < 0;
    // The original index decides when the cells are equal or no order is active.
    return indexA < indexB;
}

std::vector<size_t> SortedRowOrder(const ListRows& rows, ListSortOrder order, const TextCompare& text)
{
    std::vector<size_t> indexes(rows.size());
    std::iota(indexes.begin(), indexes.end(), size_t{0});
    if (!order.active()) return indexes;
    // std::sort is enough here, because ShownBefore breaks every tie by index and so is a strict
    // total order. Position k of the result holds the index of the row shown k-th.
    std::sort(indexes.begin(), indexes.end(),
              [&](size_t a, size_t b) { return ShownBefore(rows[a], a, rows[b], b, order, text); });
    return indexes;
}
