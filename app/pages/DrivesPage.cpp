// The Drives page: the fixed, network and RAM drives with their free space.
#include "app/pages/DrivesPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Drives.h"

const PageEntry& DrivesPage::Entry()
{
    static const PageEntry entry{
        .caption = "Drives",
        .icon = IDI_TAB_DRIVES,
        .panelLines = {"The following displays all disk-drives and available FREE space."},
        .listId = ctl::ListView_DriveInfo,
        .columns = {{"Drive", 80}, {"Drive Information", 200}, {"Serial", 100}, {"Size (Free Space)", 150}},
        .fillStep = 4,
        .collector = RowsCollector(CollectDrives),
        .create = MakePage<DrivesPage>,
    };
    return entry;
}
