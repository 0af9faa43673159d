// The folder dialog's option rules, flags, root folders and placement.
#include <gtest/gtest.h>

#include "dialogs/FolderOptions.h"

namespace {

using Options = TFolderDialogOptions;

TEST(FolderDialogOptions, SettingOptionsKeepsThemConsistent)
{
    // Each case gives the options before and after the request, the set it must end as, and
    // whether the root must move to the network.
    const struct {
        const char* what;
        Options previous;
        Options requested;
        Options expected;
        // True only in the cases where browse for computer is newly added.
        bool rootToNetwork;
    } cases[] = {
        {"screen centring added over owner centring wins",
         {bfParentCenter},
         {bfParentCenter, bfScreenCenter},
         {bfScreenCenter},
         false},
        {"owner centring added over screen centring wins",
         {bfScreenCenter},
         {bfScreenCenter, bfParentCenter},
         {bfParentCenter},
         false},
        {"both new: both stay", {}, {bfScreenCenter, bfParentCenter}, {bfScreenCenter, bfParentCenter}, false},
        {"both kept: both stay",
         {bfScreenCenter, bfParentCenter},
         {bfScreenCenter, bfParentCenter},
         {bfScreenCenter, bfParentCenter},
         false},
        {"browse for computer leaves file-system and printer options",
         {bfFileSysDirsOnly, bfFileSysAncestors, bfBrowseForPrinter, bfDontGoBelowDomain},
         {bfFileSysDirsOnly, bfFileSysAncestors, bfBrowseForPrinter, bfDontGoBelowDomain, bfBrowseForComputer},
         {bfDontGoBelowDomain, bfBrowseForComputer},
         true},
        {"browse for computer kept: nothing moves",
         {bfBrowseForComputer, bfFileSysDirsOnly},
         {bfBrowseForComputer, bfFileSysDirsOnly},
         {bfBrowseForComputer, bfFileSysDirsOnly},
         false},
        {"browse for printer leaves the others",
         {bfFileSysDirsOnly, bfDontGoBelowDomain, bfFileSysAncestors, bfBrowseForComputer, bfStatusText},
         {bfFileSysDirsOnly, bfDontGoBelowDomain, bfFileSysAncestors, bfBrowseForComputer, bfStatusText,
          bfBrowseForPrinter},
         {bfBrowseForPrinter, bfStatusText},
         false},
        {"both browse kinds new: the computer wins",
         {},
         {bfBrowseForComputer, bfBrowseForPrinter},
         {bfBrowseForComputer},
         true},
        {"path in status area brings the status text",
         {},
         {bfShowPathInStatusArea},
         {bfShowPathInStatusArea, bfStatusText},
         false},
        {"status text removed takes the path with it",
         {bfStatusText, bfShowPathInStatusArea},
         {bfShowPathInStatusArea},
         {},
         false},
        {"path in status area kept alone stays",
         {bfShowPathInStatusArea},
         {bfShowPathInStatusArea},
         {bfShowPathInStatusArea},
         false},
        {"defaults stay as they are", kDefaultFolderDialogOptions, kDefaultFolderDialogOptions,
         kDefaultFolderDialogOptions, false},
    };
    // Every case goes through the same previous-and-requested call, so the rules depend on what
    // changed, not only on the requested set.
    for (const auto& c : cases) {
        const FolderOptionsChange change = ConsistentFolderOptions(c.previous, c.requested);
        // Comparing bits() checks the whole set at once, and the case's text names any case that
        // fails.
        EXPECT_EQ(change.options.bits(), c.expected.bits()) << c.what;
        EXPECT_EQ(change.rootToNetwork, c.rootToNetwork) << c.what;
    }
}

TEST(FolderDialogOptions, DefaultsAndShellFlags)
{
    // The six default options; of them, only the file-system folders and the status text map to
    // shell bits.
    const Options defaults{bfFileSysDirsOnly,  bfStatusText,        bfShowPathInStatusArea,
                           bfSyncCustomButton, bfAlignCustomButton, bfParentCenter};
    EXPECT_EQ(kDefaultFolderDialogOptions, defaults);
    // The defaults give 0x5, and the last check shows that the program's own options add nothing,
    // so both bits come from those two options.
    EXPECT_EQ(BrowseFlags(kDefaultFolderDialogOptions), 0x5u);
    EXPECT_EQ(BrowseFlags(Options{bfFileSysDirsOnly, bfDontGoBelowDomain, bfStatusText, bfFileSysAncestors,
                                  bfBrowseForComputer, bfBrowseForPrinter, bfBrowseIncludeFiles}),
              0x700Fu);
    EXPECT_EQ(BrowseFlags(Options{bfShowPathInStatusArea, bfSyncCustomButton, bfAlignCustomButton, bfScreenCenter,
                                  bfParentCenter, bfResizeCustomButton}),
              0u)
        << "the program's own options add no shell flag";
}

// The first folder maps to -1, and the numbers skip 1 and 12 to 15, so the number is not the
// enumerator's position.
TEST(FolderDialogOptions, SpecialFolderNumbers)
{
    const int expected[] = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    // The loop runs through sfoPrintHood inclusive, so the table holds one number for each of the
    // 24 enumerators up to it.
    for (int i = 0; i <= sfoPrintHood; ++i)
        EXPECT_EQ(ShellFolderNumber(static_cast<TShellFolder>(i)), expected[i]) << i;
}

TEST(FolderDialogOptions, Placement)
{
    // Owner centring uses this rectangle: x = 100 + (800 - 300) / 2 = 350, and y = 50 + 600 / 4 =
    // 200, so the dialog's height plays no part in y.
    const ScreenRect owner{100, 50, 900, 650}; // 800 x 600
    const ScreenRect primary{0, 0, 1024, 768};
    // A second monitor left of and above the primary one: the owner's monitor counts.
    const ScreenRect second{-1280, -200, 0, 824};
    const ScreenPoint leftTop{130, 90};
    // With both centring options set, the owner wins; with neither, the given left-top point is
    // used unchanged.
    struct {
        Options options;
        ScreenRect screen;
        int x, y;
    } cases[] = {
        {{bfParentCenter}, primary, 100 + (800 - 300) / 2, 50 + 600 / 4},
        {{bfParentCenter, bfScreenCenter}, primary, 100 + (800 - 300) / 2, 50 + 600 / 4},
        {{bfScreenCenter}, primary, (1024 - 300) / 2, (768 - 400) / 3},
        {{bfScreenCenter}, second, -1280 + (1280 - 300) / 2, -200 + (1024 - 400) / 3},
        {{}, primary, 130, 90},
    };
    for (const auto& c : cases) {
        // 300 and 400 are the dialog's width and height.
        const ScreenPoint at = FolderDialogPlacement(c.options, owner, c.screen, 300, 400, leftTop);
        // Streaming the screen's left edge tells which monitor case failed.
        EXPECT_EQ(at.x, c.x) << c.screen.left;
        EXPECT_EQ(at.y, c.y) << c.screen.left;
    }
}

} // namespace
