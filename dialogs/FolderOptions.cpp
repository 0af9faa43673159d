/*
 * Turns the folder dialog's option set into what the shell dialog is given: flag bits for the
 * browse request, the special-folder number of a root, a consistent option set when options
 * change, and the dialog's screen position. None of the functions keep state, so each answer
 * depends only on its arguments; FoldrDlg calls them when options are set and when the dialog
 * opens.
 */
#include "dialogs/FolderOptions.h"

std::uint32_t BrowseFlags(TFolderDialogOptions options)
{
    // Only the first seven options map to flags; the later ones give no bit here and are acted on
    // by the dialog code itself.
    constexpr struct {
        TFolderDialogOption option;
        std::uint32_t flag;
    } kFlags[] = {
        {bfFileSysDirsOnly, 0x1},       {bfDontGoBelowDomain, 0x2},    {bfStatusText, 0x4},
        {bfFileSysAncestors, 0x8},      {bfBrowseForComputer, 0x1000}, {bfBrowseForPrinter, 0x2000},
        {bfBrowseIncludeFiles, 0x4000},
    };
    std::uint32_t flags = 0;
    for (const auto& entry : kFlags)
        if (options.has(entry.option)) flags |= entry.flag;
    return flags;
}

int ShellFolderNumber(TShellFolder folder)
{
    // Indexed in the enum's order, so a new TShellFolder value needs its number inserted at the
    // same position; the static_assert only catches a count mismatch.
    constexpr int kNumbers[] = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    static_assert(sizeof kNumbers / sizeof kNumbers[0] == sfoPrintHood + 1);
    const int index = static_cast<int>(folder);
    // Out-of-range values, such as a cast integer, get -1 like sfoDesktopExpanded, which means no
    // root item.
    if (index < 0 || index > sfoPrintHood) return -1;
    return kNumbers[index];
}

FolderOptionsChange ConsistentFolderOptions(TFolderDialogOptions previous, TFolderDialogOptions requested)
{
    FolderOptionsChange change{requested};
    TFolderDialogOptions& options = change.options;
    // An option counts as added only when Requested has it and Previous lacked it, so options kept
    // from before never trigger the rules below.
    const auto added = [&](TFolderDialogOption option) { return requested.has(option) && !previous.has(option); };

    if (options.has(bfScreenCenter) && options.has(bfParentCenter)) {
        // The newcomer wins; with both new (or both old) both stay and the owner comes first.
        if (added(bfScreenCenter) && !added(bfParentCenter))
            options.remove(bfParentCenter);
        else if (added(bfParentCenter) && !added(bfScreenCenter))
            options.remove(bfScreenCenter);
    }

    // Browse-for-computer wins when both browse modes are new: adding both keeps computer and
    // drops printer.
    if (added(bfBrowseForComputer)) {
        change.rootToNetwork = true;
        options.remove(bfFileSysDirsOnly).remove(bfFileSysAncestors).remove(bfBrowseForPrinter);
    } else if (added(bfBrowseForPrinter)) {
        options.remove(bfFileSysDirsOnly).remove(bfDontGoBelowDomain).remove(bfFileSysAncestors);
        options.remove(bfBrowseForComputer);
    }

    // Showing the path needs status text, so it is switched on; the other way, dropping status
    // text while path display stays on also drops path display, but only when both were on before.
    if (added(bfShowPathInStatusArea) && !options.has(bfStatusText)) options.add(bfStatusText);
    if (previous.has(bfStatusText) && !options.has(bfStatusText) && previous.has(bfShowPathInStatusArea) &&
        options.has(bfShowPathInStatusArea))
        options.remove(bfShowPathInStatusArea);
    return change;
}

ScreenPoint FolderDialogPlacement(TFolderDialogOptions options, const ScreenRect& owner, const ScreenRect& screen,
                                  int width, int height, ScreenPoint leftTop)
{
    // Owner centring puts the top a quarter of the owner's height below its top, whatever the
    // dialog's height: an owner at left 0, top 100, 800 x 400 and a 400-wide dialog give 200, 200.
    if (options.has(bfParentCenter)) return {owner.left + (owner.width() - width) / 2, owner.top + owner.height() / 4};
    if (options.has(bfScreenCenter))
        return {screen.left + (screen.width() - width) / 2, screen.top + (screen.height() - height) / 3};
    return leftTop;
}
