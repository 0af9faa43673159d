// Sorting a list of the main window by a column, in-process: what the list
// shows, what the report and the clipboard get, and the header's menu.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "app/MsWinInfo.h"
#include "app/pages/DrivesPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/InstalledProgramsPage.h"
#include "app/pages/ProcessesPage.h"

namespace {

// Reads one column's texts in the order the control displays them; each text is read into a
// 256-byte buffer, so anything longer comes back truncated.
std::vector<std::string> shownColumn(HWND list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        char text[256] = {};
        ListView_GetItemText(list, row, column, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> captions(const ListRows& rows)
{
    std::vector<std::string> texts;
    for (const ListRow& row : rows) texts.push_back(row.caption);
    return texts;
}

// Keeps only the header's sort-arrow bits: HDF_SORTUP, HDF_SORTDOWN, or 0 when the column shows no
// arrow.
int headerFormat(HWND list, int column)
{
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(list), column, &item);
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

using Texts = std::vector<std::string>;

// Sorting changes only the displayed order; the list's own order, which the report writes, stays
// as added, and rows added later land in their sorted place.
TEST(ListSortWindow, AColumnOrderShowsOnTheListOnlyAndHoldsForNewRows)
{
    TfMsWinInfo form(Collectors{});
    RowList& list = form.list<InstalledProgramsPage>();
    ASSERT_TRUE(list.headerSortAllowed());
    AddListRow(list, "beta", "10.0", "b.exe", "B");
    AddListRow(list, "alpha", "9.5", "a.exe", "A");
    AddListRow(list, "gamma", "9.10", "g.exe", "G");

    // The first click on a column sorts it ascending, comparing dotted numbers part by part: "9.5"
    // before "9.10" because 5 < 10, and both before "10.0" because 9 < 10.
    list.headerClicked(1);
    EXPECT_EQ(shownColumn(list.handle(), 1), (Texts{"9.5", "9.10", "10.0"}));
    EXPECT_EQ(shownColumn(list.handle(), 0), (Texts{"alpha", "gamma", "beta"})) << "texts move with their row";
    EXPECT_EQ(headerFormat(list.handle(), 1), HDF_SORTUP);
    EXPECT_EQ(headerFormat(list.handle(), 0), 0);
    // A second click on the same column reverses the direction.
    list.headerClicked(1);
    EXPECT_EQ(shownColumn(list.handle(), 1), (Texts{"10.0", "9.10", "9.5"}));
    EXPECT_EQ(headerFormat(list.handle(), 1), HDF_SORTDOWN);

    // The list's own order stays what the report writes; the clipboard gets what is shown.
    EXPECT_EQ(captions(list.rows()), (Texts{"alpha", "beta", "gamma"}));
    EXPECT_EQ(captions(list.shownRows()), (Texts{"beta", "gamma", "alpha"}));
    for (const ReportSection& section : form.reportSections()) {
        if (section.caption == "Installed Programs") {
            EXPECT_EQ(captions(TextsOf(section.rows)), (Texts{"alpha", "beta", "gamma"}));
        }
    }

    // The selected row is the one shown at the selected place.
    ListView_SetItemState(list.handle(), 0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_NE(list.selectedRow(), nullptr);
    EXPECT_EQ(list.selectedRow()->texts.caption, "beta");

    // A refill keeps the order: rows land where it puts them, the selection goes with them.
    list.clear();
    const std::pair<const char*, const char*> programs[] = {
        {"echo", "2"}, {"alpha", ""}, {"delta", "11"}, {"charlie", "1.2.10"}, {"bravo", "1.2.9"}};
    for (const auto& [name, version] : programs) AddListRow(list, name, version, "", "");
    EXPECT_EQ(shownColumn(list.handle(), 1), (Texts{"11", "2", "1.2.10", "1.2.9", ""}));
    // Displayed row 1 holds "2", i.e. echo; after sorting by name echo moves to the end and keeps
    // its selection.
    ListView_SetItemState(list.handle(), 1, LVIS_SELECTED, LVIS_SELECTED);
    list.headerClicked(0);
    EXPECT_EQ(shownColumn(list.handle(), 0), (Texts{"alpha", "bravo", "charlie", "delta", "echo"}));
    ASSERT_NE(list.selectedRow(), nullptr);
    EXPECT_EQ(list.selectedRow()->texts.caption, "echo") << "the selected row stays selected in its new place";
    EXPECT_EQ(headerFormat(list.handle(), 1), 0) << "only the sorted column shows an arrow";
}

// The header menu lists every column, then the two directions, which are greyed while no column is
// chosen, and the list's own order, which is checked until a column is chosen.
TEST(ListSortWindow, TheHeadersMenuOffersEveryColumnTheDirectionAndTheOwnOrder)
{
    TfMsWinInfo form(Collectors{});
    RowList& list = form.list<ProcessesPage>();
    for (const char* name : {"b.exe", "c.exe", "a.exe"}) AddListRow(list, name, "", "", "");
    // Rebuilds the menu on each call and describes each item as its text plus " [x]" when checked
    // and " [grey]" when greyed, with "-" standing for a separator.
    const auto items = [&list] {
        std::vector<std::string> texts;
        const UniqueMenu menu = list.sortMenu();
        for (int i = 0; i < GetMenuItemCount(menu.get()); ++i) {
            char text[64] = {};
            GetMenuStringA(menu.get(), i, text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(menu.get(), i, MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                texts.push_back("-");
                continue;
            }
            texts.push_back(std::string(text) + ((state & MF_CHECKED) ? " [x]" : "") +
                            ((state & MF_GRAYED) ? " [grey]" : ""));
        }
        return texts;
    };
    EXPECT_EQ(items(), (Texts{"Sort by Program", "Sort by Full Path", "Sort by Owner", "Sort by Description", "-",
                              "&Ascending [grey]", "&Descending [grey]", "-", "&Original Order [x]"}));
    const UniqueMenu menu = list.sortMenu();
    // Item positions: 0 to 3 are the columns, 4 a separator, 5 Ascending, 6 Descending, 7 a
    // separator and 8 Original Order, so these calls choose the first column, then descending,
    // then the own order.
    list.sortMenuChosen(static_cast<int>(GetMenuItemID(menu.get(), 0)));
    EXPECT_EQ(shownColumn(list.handle(), 0), (Texts{"a.exe", "b.exe", "c.exe"}));
    list.sortMenuChosen(static_cast<int>(GetMenuItemID(menu.get(), 6)));
    EXPECT_EQ(shownColumn(list.handle(), 0), (Texts{"c.exe", "b.exe", "a.exe"}));
    EXPECT_EQ(items(), (Texts{"Sort by Program [x]", "Sort by Full Path", "Sort by Owner", "Sort by Description", "-",
                              "&Ascending", "&Descending [x]", "-", "&Original Order"}));
    list.sortMenuChosen(static_cast<int>(GetMenuItemID(menu.get(), 8)));
    // Original Order returns to the order the rows were added, b, c, a, not to any sort.
    EXPECT_EQ(shownColumn(list.handle(), 0), (Texts{"b.exe", "c.exe", "a.exe"})) << "back to the snapshot's order";
}

// The General and TCP Port lists never sort by header; every other page that has a list does, and
// pages with no list (listId 0) are skipped.
TEST(ListSortWindow, ListsWhoseOrderIsTheirMeaningDoNotSort)
{
    TfMsWinInfo form(Collectors{});
    EXPECT_FALSE(form.list<GeneralPage>().headerSortAllowed());
    EXPECT_TRUE(form.list<DrivesPage>().headerSortAllowed());
    for (size_t i = 0; i < form.pageCount(); ++i) {
        const PageEntry& entry = form.page(i).entry();
        if (entry.listId == 0) continue;
        const bool sortable =
            std::string(entry.tabCaption()) != "General" && std::string(entry.tabCaption()) != "TCP Port";
        EXPECT_EQ(form.page(i).list().headerSortAllowed(), sortable) << entry.tabCaption();
    }
}

} // namespace
