// The Drives page: the fixed, network and RAM drives with their free space.
#include "app/pages/DrivesPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Drives.h"

const PageEntry& DrivesPage::Entry()
{
    static const PageEntry entry{
        .inventory = InventoryId::Drives,
        .icon = IDI_TAB_DRIVES,
        .panelLines = {"The following displays all disk-drives and available FREE space."},
        .listId = ctl::ListView_DriveInfo,
        .create = MakePage<DrivesPage>,
    };
    return entry;
}
