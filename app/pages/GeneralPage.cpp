// The General page: one row per fact about the machine.
#include "app/pages/GeneralPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "sysinfo/GeneralInfo.h"

const PageEntry& GeneralPage::Entry()
{
    static const PageEntry entry{
        .caption = "General",
        .icon = IDI_TAB_GENERAL,
        .listId = ctl::ListView_WinInfo,
        .listTop = 0,
        .columns = {{"Description", 130}, {"Information", 600}},
        // Its order is its meaning.
        .headerSort = false,
        .fillStep = 1,
        .collector = [](const RowSink& add) { CollectGeneralInfo(add); },
        .create = MakePage<GeneralPage>,
    };
    return entry;
}
