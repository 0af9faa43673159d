// The main window: the frame (tabs, bottom bar, Options menu), message routing,
// the modal loop and the fill sequence. The pages themselves live in app/pages/,
// one file per tab, built from the page table (app/pages/PageTable.cpp).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RowList.h"
#include "app/model/Inventories.h"
#include "app/model/ReportText.h"
#include "app/pages/Page.h"
#include "app/pages/PageTable.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/Gui.h"
#include "platform/UiHandles.h"

// The collectors the window runs, one per inventory. Tests give their own.
class Collectors : public InventoryCollectors {
public:
    Collectors() = default;
    Collectors(InventoryCollectors collectors) : InventoryCollectors(std::move(collectors)) {}
    // Each inventory's own, from the table.
    static Collectors Default() { return Collectors(InventoryCollectors::Default()); }

    using InventoryCollectors::of;
    // The collector of the inventory a page shows.
    template <typename PageT>
    Collector& of()
    {
        return of(*PageT::Entry().inventory);
    }
};

class TfMsWinInfo : public PageHost {
public:
    static constexpr int kClientWidth = 810;
    static constexpr int kClientHeight = 450;

    explicit TfMsWinInfo(Collectors collectors = Collectors::Default());
    TfMsWinInfo(const TfMsWinInfo&) = delete;
    TfMsWinInfo& operator=(const TfMsWinInfo&) = delete;
    ~TfMsWinInfo();

    HWND handle() const override { return window_.get(); }

    // Fills every page that has a fill step, in that order, with the splash and
    // the hourglass. A call while a fill runs does nothing.
    void FillAllPages() override;
    bool fillRunning() const { return fillRunning_; }
    int fillCount() const { return fillCount_; }
    // Empties the page's list and fills it with its collector (nothing without one).
    void FillPage(Page& page) override;

    // Shows the window and runs its modal loop until it is closed.
    int ShowModal();

    size_t pageCount() const { return pages_.size(); }
    Page& page(size_t index) { return *pages_.at(index); }
    template <typename PageT>
    PageT& page()
    {
        return static_cast<PageT&>(page(PageIndex<PageT>()));
    }
    template <typename PageT>
    RowList& list()
    {
        return page<PageT>().list();
    }

    int activePage() const { return activePage_; }
    void selectPage(int index);
    // The popup menu of a page's list, or null.
    HMENU popupMenuOf(HWND list) const;
    HMENU optionsMenu() const { return PopupMenu1.get(); }
    // Where the Options menu opens: the button's bottom-left corner, on the screen.
    POINT OptionsMenuPosition() const;

    // The DPI the window is laid out for: that of the screen it is on.
    UINT dpi() const { return dpi_; }
    // A length of the 96-DPI layout at the window's DPI.
    int scaled(int value96) const { return ScaleForDpi(value96, dpi_); }
    // Lays the window out again for a screen of Dpi: fonts, controls, column widths, icons.
    void applyDpi(UINT dpi);

    HFONT font() const override { return font_.get(); }
    HFONT boldFont() const override { return boldFont_.get(); }
    HFONT linkFont() const override { return linkFont_.get(); }
    // A child control placed in the 96-DPI layout (x, y, width, height), scaled to
    // the window's DPI now and whenever it changes.
    HWND addControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                    int height, int id, HFONT font, DWORD exStyle = 0) override;

    // Handlers of the frame.
    void FormCreate();
    void bRefreshClick();
    void bExitClick();
    void bOptionsClick();
    void SavetoFile1Click();
    void About1Click();

    // Writes the report of the lists as they stand to FileName (replacing it
    // only once the whole report is written), then offers to view it. Throws
    // AppError("Cannot create file ...") when the file cannot be written.
    void WriteReport(const std::string& fileName);
    std::vector<ReportSection> reportSections() const;
    // What opens the report after "Do you wish to VIEW file ?" (the notepad unless set).
    using TextFileViewer = std::function<void(const std::string& fileName)>;
    void setTextFileViewer(TextFileViewer viewer) { viewTextFile_ = std::move(viewer); }

    // The keys dialog navigation does not know: Ctrl+C and Ctrl+Shift+C in a
    // list, Shift+F10 and the menu key on a list, Ctrl+Tab and Ctrl+Shift+Tab.
    // True when Msg was one of them and has been handled.
    bool translateShortcut(const MSG& msg);
    // The selected row (nothing without one) or the whole list with its column
    // captions, as tab-separated text on the clipboard.
    void CopyListToClipboard(const RowList& list, bool wholeList) const;

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { window_.reset(window); }
    // Takes the rectangle Windows suggests and lays the window out for Dpi.
    void dpiChanged(UINT dpi, const RECT& suggested);
    static LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id);
    void onNotify(const NMHDR& header);
    void onContextMenu(HWND source, POINT screen);
    LRESULT onControlColor(UINT message, HDC dc, HWND control);
    Page* pageOfList(HWND list) const;

    void createPageControl();
    void createPages();
    void createBottomBar();
    void setImages();
    // Places the tab control, the pages, their panels and their lists.
    void layoutFrame();
    void fill(size_t page);

    Collectors collectors_;
    TextFileViewer viewTextFile_;
    // Owned objects first: the window below goes before them.
    UniqueFont font_ = ProgramFont();
    UniqueFont boldFont_ = ProgramFont(0, FW_BOLD);
    UniqueFont linkFont_ = ProgramFont(0, FW_NORMAL, true);
    UniqueBrush panelBrush_{CreateSolidBrush(RGB(128, 128, 128))};
    UniqueImageList ImageList1;
    UniqueImageList buttonImages_[2];
    std::vector<UniqueMenu> pageMenus_; // by page; empty for a page without a menu
    UniqueMenu PopupMenu1;
    UniqueWindow window_;
    std::unique_ptr<ApplicationWindowScope> applicationWindow_;
    std::vector<std::unique_ptr<Page>> pages_;

    // A control of the 96-DPI layout.
    struct PlacedControl {
        HWND control;
        RECT bounds96;
    };
    std::vector<PlacedControl> placed_;
    UINT dpi_ = kDefaultDpi;

    HWND PageControl1 = nullptr;
    std::vector<HWND> pageWindows_;
    std::vector<HWND> panels_; // by page; null for a page without a panel
    HWND bOptions = nullptr;
    HWND bRefresh = nullptr;
    HWND bExit = nullptr;
    HWND Label1 = nullptr;

    int activePage_ = 0;
    int modalResult_ = 0;
    bool fillRunning_ = false;
    int fillCount_ = 0;
};

// Creates the main window, fills it, shows it modally and destroys it.
void I_ShowWinInfo();
// The same with the given collectors.
void ShowWinInfo(Collectors collectors);
