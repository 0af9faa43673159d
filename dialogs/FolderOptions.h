// The folder dialog's options, root folders and placement: plain rules without
// Windows headers, so they are tested natively.
#pragma once

#include <cstdint>
#include <initializer_list>

enum TFolderDialogOption {
    bfFileSysDirsOnly,
    bfDontGoBelowDomain,
    bfStatusText,
    bfFileSysAncestors,
    bfBrowseForComputer,
    bfBrowseForPrinter,
    bfBrowseIncludeFiles,
    bfShowPathInStatusArea, // the status line shows the selected path
    bfSyncCustomButton,     // the custom button is enabled together with OK
    bfAlignCustomButton,    // the custom button stands at a fixed spot
    bfScreenCenter,
    bfParentCenter,
    bfResizeCustomButton, // the custom button gets the dialog's button height
};

// A set of options.
class TFolderDialogOptions {
public:
    constexpr TFolderDialogOptions() = default;
    constexpr TFolderDialogOptions(std::initializer_list<TFolderDialogOption> options)
    {
        for (TFolderDialogOption option : options) bits_ |= bit(option);
    }
    constexpr bool has(TFolderDialogOption option) const { return (bits_ & bit(option)) != 0; }
    constexpr TFolderDialogOptions& add(TFolderDialogOption option)
    {
        bits_ |= bit(option);
        return *this;
    }
    constexpr TFolderDialogOptions& remove(TFolderDialogOption option)
    {
        bits_ &= ~bit(option);
        return *this;
    }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const TFolderDialogOptions&) const = default;

private:
    static constexpr std::uint32_t bit(TFolderDialogOption option) { return 1u << static_cast<unsigned>(option); }
    std::uint32_t bits_ = 0;
};

inline constexpr TFolderDialogOptions kDefaultFolderDialogOptions{
    bfFileSysDirsOnly, bfStatusText, bfShowPathInStatusArea, bfSyncCustomButton, bfAlignCustomButton, bfParentCenter};

// The browse request's flags of the first seven options.
std::uint32_t BrowseFlags(TFolderDialogOptions options);

enum TShellFolder {
    sfoDesktopExpanded, // the whole namespace: no root item
    sfoDesktop,
    sfoPrograms,
    sfoControlPanel,
    sfoPrinters,
    sfoPersonal,
    sfoFavorites,
    sfoStartup,
    sfoRecent,
    sfoSendto,
    sfoRecycleBin,
    sfoStartMenu,
    sfoDesktopDirectory,
    sfoMyComputer,
    sfoNetwork,
    sfoNetworkNeighborhood,
    sfoFonts,
    sfoTemplates,
    sfoCommonStartMenu,
    sfoCommonPrograms,
    sfoCommonStartup,
    sfoCommonDesktopDirectory,
    sfoAppData,
    sfoPrintHood,
};

// The shell's special-folder number of a root folder; -1 for sfoDesktopExpanded.
int ShellFolderNumber(TShellFolder folder);

// Options made consistent when Requested replaces Previous. A newly added
// browse-for-computer also moves the root to the network.
struct FolderOptionsChange {
    TFolderDialogOptions options;
    bool rootToNetwork = false;
};
FolderOptionsChange ConsistentFolderOptions(TFolderDialogOptions previous, TFolderDialogOptions requested);

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
struct ScreenPoint {
    int x = 0, y = 0;
};

// Where the dialog (Width x Height) goes: centred over the owner's window a
// quarter of its height below its top, centred on Screen (the owner's monitor,
// which need not start at 0,0) at a third of the height left over, or else at
// LeftTop (already on the screen).
ScreenPoint FolderDialogPlacement(TFolderDialogOptions options, const ScreenRect& owner, const ScreenRect& screen,
                                  int width, int height, ScreenPoint leftTop);
