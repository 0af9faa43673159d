/*
 * Builds and runs the main window. The constructor makes the tab control, then one page window per
 * page-table entry (with its panel, list and menu when the entry has them), then the bottom bar,
 * with fonts, icons and sizes for the window's DPI. Every control placed through addControl keeps
 * its 96-DPI rectangle, so applyDpi can scale everything afresh from it. Page windows pass their
 * commands, notifications, context menus and colour requests up to handleMessage, which tries the
 * frame's handlers before the pages. FillAllPages runs each inventory's collector into its page's
 * list, and commands, context menus and double clicks are dropped while it runs. ShowWinInfo
 * builds the window, fills it and runs the modal loop until modalResult_ is set.
 */
#include "app/MsWinInfo.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <string>

#include "about/AboutBox.h"
#include "app/ControlIds.h"
#include "app/Splash1.h"
#include "app/model/Release.h"
#include "app/res/resource.h"
#include "platform/IconList.h"
#include "platform/ModalLoop.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/MessageDlg.h"
#include "tools/ui/Utils.h"

namespace {

constexpr char kPageClass[] = "TfMsWinInfoPage";
// Height of the tab control in the 96-DPI layout; the bottom bar sits below it, from y 416 to 441
// of the 450-pixel client area.
constexpr int kPageControlHeight = 409;

// The Options button's menu; its items come back through onCommand as ctl::SavetoFile1 and
// ctl::About1.
const MenuItem kOptionsMenu[] = {
    {"Save Result to File...", ctl::SavetoFile1},
    kMenuSeparator,
    {"About...", ctl::About1},
};

// Icons shared with the system: loaded once, never freed by the program.
HICON sharedIcon(int id, int size)
{
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED));
}

// Small icons (16 pixels at 96 DPI) at the size Dpi asks for.
UniqueImageList imageListOf(const std::vector<int>& icons, UINT dpi)
{
    return IconImageList(GetModuleHandleA(nullptr), icons, 16, dpi);
}

void registerClasses(WNDPROC mainProc, WNDPROC pageProc)
{
    // The main class carries both a large (32) and a small (16) version of the main icon.
    RegisterWindowClass(WININFO_MAIN_CLASS, mainProc, nullptr, sharedIcon(IDI_MAINICON, 32),
                        sharedIcon(IDI_MAINICON, 16));
    RegisterWindowClass(kPageClass, pageProc);
}

// Marks a fill as running for its lifetime and counts it as ended afterwards,
// whether the collectors finished or an error left them.
class [[nodiscard]] FillScope {
public:
    FillScope(bool& running, int& count, HWND window) : running_(running), count_(count), window_(window)
    {
        running_ = true;
    }
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;
    ~FillScope()
    {
        running_ = false;
        ++count_;
        // The count of ended fills is published as a window property, so it can be read from the
        // window handle alone; the destructor of TfMsWinInfo removes it.
        SetPropA(window_, WININFO_FILL_COUNT_PROP, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(count_)));
    }

private:
    bool& running_;
    int& count_;
    HWND window_;
};

// The list repaints once when its rows are in, also when the collector fails half way.
class [[nodiscard]] RedrawPause {
public:
    explicit RedrawPause(HWND list) : list_(list)
    {
        // Without this the list would repaint once per added row; a null handle turns the pause
        // into a no-op.
        if (list_) SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;
    ~RedrawPause()
    {
        if (!list_) return;
        SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
        // Turning redraw back on does not repaint by itself, so the whole list is invalidated.
        InvalidateRect(list_, nullptr, TRUE);
    }

private:
    HWND list_;
};

} // namespace

TfMsWinInfo::TfMsWinInfo(Collectors collectors) : collectors_(std::move(collectors))
{
    registerClasses(FormWindowProc<TfMsWinInfo>, pageProc);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    // WM_NCCREATE stores the handle in window_ at once, so it is owned from the start.
    CreateWindowExA(exStyle, WININFO_MAIN_CLASS, "", style, 0, 0, kClientWidth, kClientHeight, nullptr, nullptr,
                    GetModuleHandleA(nullptr), this);
    // A failed creation throws before any child control, font or page is built.
    if (!window_) throw AppError("Unable to create the main window");
    // Sized and centred for the DPI of the screen it came up on.
    dpi_ = WindowDpi(handle());
    // At the system DPI the fonts made by the member initialisers stay; at any other DPI all three
    // are made again for it.
    if (dpi_ != SystemDpi()) {
        font_ = ProgramFont(dpi_);
        boldFont_ = ProgramFont(dpi_, FW_BOLD);
        linkFont_ = ProgramFont(dpi_, FW_NORMAL, true);
    }
    // The 810 by 450 client area is scaled and then grown by the frame and caption: at 144 DPI the
    // client becomes 1215 by 675.
    const RECT frame =
        WindowRectForClient(RECT{0, 0, scaled(kClientWidth), scaled(kClientHeight)}, style, exStyle, dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT at = CenteredOver(nullptr, width, height);
    SetWindowPos(handle(), nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    applicationWindow_ = std::make_unique<ApplicationWindowScope>(window_.get());
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);

    // The order matters: createPages measures the tab control's display area, and createBottomBar
    // ends with setImages and layoutFrame, which need the tabs, pages and buttons to exist.
    createPageControl();
    createPages();
    createBottomBar();
    PopupMenu1 = MakePopupMenu(kOptionsMenu);
    FormCreate();
}

TfMsWinInfo::~TfMsWinInfo()
{
    // From here on the window's messages no longer reach this object.
    if (window_) {
        RemovePropA(handle(), WININFO_FILL_COUNT_PROP);
        SetWindowLongPtrA(handle(), GWLP_USERDATA, 0);
    }
}

HWND TfMsWinInfo::addControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                             int height, int id, HFONT font, DWORD exStyle)
{
    // Each edge is scaled on its own and the size taken as their difference, so neighbours stay
    // flush: x 8 and width 520 at 120 DPI give left 10 and width 650.
    HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, scaled(x), scaled(y),
                        scaled(x + width) - scaled(x), scaled(y + height) - scaled(y), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The unscaled bounds are kept so that each DPI change scales from them afresh instead of
    // compounding rounding from earlier scalings.
    placed_.push_back(PlacedControl{control, RECT{x, y, x + width, y + height}});
    return control;
}

void TfMsWinInfo::createPageControl()
{
    PageControl1 = addControl(handle(), WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, kClientWidth,
                              kPageControlHeight, ctl::PageControl1, font());
    for (size_t i = 0; i < PageTable().size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<char*>(PageTable()[i]->tabCaption());
        item.iImage = static_cast<int>(i);
        SendMessageA(PageControl1, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void TfMsWinInfo::createPages()
{
    // The frame's pieces are placed by layoutFrame() once they all stand.
    RECT display{0, 0, scaled(kClientWidth), scaled(kPageControlHeight)};
    // With FALSE the rectangle shrinks from the whole tab control to the display area below the
    // tabs, where the pages go.
    TabCtrl_AdjustRect(PageControl1, FALSE, &display);
    const int pageWidth = display.right - display.left;
    const int pageHeight = display.bottom - display.top;
    for (size_t i = 0; i < PageTable().size(); ++i) {
        const PageEntry& entry = *PageTable()[i];
        const int index = static_cast<int>(i);
        // Only the first page starts visible, in step with selectPage(0) in FormCreate; each
        // page's id is ctl::FirstPage plus its index.
        HWND window = CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, entry.tabCaption(),
                                      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (i == 0 ? WS_VISIBLE : 0),
                                      display.left, display.top, pageWidth, pageHeight, handle(),
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::FirstPage + index)),
                                      GetModuleHandleA(nullptr), nullptr);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pageWindows_.push_back(window);
        // pages_, pageWindows_, panels_ and pageMenus_ each get one element per entry in this
        // loop, so they all share the page index that layoutFrame and popupMenuOf rely on.
        pages_.push_back(entry.create(*this, entry, window));
        Page& page = *pages_.back();

        HWND panel = nullptr;
        if (!entry.panelLines.empty()) {
            std::string text;
            // Lines are joined with CR LF, none before the first, as a multiline edit control
            // needs for line breaks.
            for (const char* line : entry.panelLines) text += std::string(text.empty() ? "" : "\r\n") + line;
            // Clipping siblings keeps the panel from painting over controls placed on it.
            panel = CreateWindowExA(0, "EDIT", text.c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_CENTER | ES_READONLY, 0,
                                    0, pageWidth, scaled(kPanelHeight), window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::FirstPanel + index)),
                                    GetModuleHandleA(nullptr), nullptr);
            SendMessageA(panel, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
        }
        panels_.push_back(panel);
        if (entry.listId != 0) {
            page.list().create(window, entry.listId, RECT{0, scaled(entry.listTop), pageWidth, pageHeight},
                               entry.listColumns(), entry.sorted(), font());
            // Columns are given in 96-DPI widths, so they are scaled once from kDefaultDpi to the
            // window's DPI.
            page.list().rescaleColumns(kDefaultDpi, dpi_);
        }
        // Header sorting is only switched on for a page that has a list.
        if (entry.listId != 0 && entry.headerSort) page.list().allowHeaderSort();
        // An empty menu keeps pageMenus_ in step with the pages for a page without a menu.
        pageMenus_.push_back(entry.menu.empty() ? UniqueMenu() : MakePopupMenu(entry.menu));
        // The page builds its own controls last, when its window, panel and list already stand.
        page.createControls();
    }
}

void TfMsWinInfo::createBottomBar()
{
    Label1 = addControl(handle(), "STATIC", "IMPORTANT: This program might require to RUN AS ADMINISTRATOR",
                        SS_LEFT | SS_NOPREFIX, 8, 424, 520, 16, ctl::Label1, boldFont());
    // The three buttons are 81 wide, 88 apart, in the 96-DPI layout.
    bOptions =
        addControl(handle(), "BUTTON", "&Options", WS_TABSTOP | BS_PUSHBUTTON, 544, 416, 81, 25, ctl::bOptions, font());
    bRefresh =
        addControl(handle(), "BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON, 632, 416, 81, 25, ctl::bRefresh, font());
    bExit = addControl(handle(), "BUTTON", "Exit", WS_TABSTOP | BS_PUSHBUTTON, 720, 416, 81, 25, ctl::bExit, font());
    setImages();
    layoutFrame();
}

void TfMsWinInfo::setImages()
{
    std::vector<int> tabIcons;
    for (const PageEntry* entry : PageTable()) tabIcons.push_back(entry->icon);
    // Each old list goes once its control holds the new one.
    UniqueImageList previousTabs = std::move(ImageList1);
    ImageList1 = imageListOf(tabIcons, dpi_);
    TabCtrl_SetImageList(PageControl1, ImageList1.get());
    const int icons[2] = {IDI_REFRESH, IDI_EXIT};
    HWND buttons[2] = {bRefresh, bExit};
    for (int i = 0; i < 2; ++i) {
        // A left margin of 4 at 96 DPI is scaled with the rest, so the icon keeps its distance
        // from the edge at any DPI.
        UniqueImageList previous = std::move(buttonImages_[i]);
        buttonImages_[i] = imageListOf({icons[i]}, dpi_);
        BUTTON_IMAGELIST images{};
        images.himl = buttonImages_[i].get();
        images.margin = RECT{scaled(4), 0, 0, 0};
        images.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
        SendMessageA(buttons[i], BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
    }
}

void TfMsWinInfo::layoutFrame()
{
    const int width = scaled(kClientWidth);
    // Sized for the DPI now in force, so that the display area measured next matches it.
    SetWindowPos(PageControl1, nullptr, 0, 0, width, scaled(kPageControlHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    RECT display{0, 0, width, scaled(kPageControlHeight)};
    TabCtrl_AdjustRect(PageControl1, FALSE, &display);
    const int pageWidth = display.right - display.left;
    const int pageHeight = display.bottom - display.top;
    for (size_t i = 0; i < pages_.size(); ++i) {
        SetWindowPos(pageWindows_[i], nullptr, display.left, display.top, pageWidth, pageHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (panels_[i])
            SetWindowPos(panels_[i], nullptr, 0, 0, pageWidth, scaled(kPanelHeight), SWP_NOZORDER | SWP_NOACTIVATE);
        // A page whose list handle is null has no list to place.
        if (HWND list = pages_[i]->list().handle()) {
            const int top = scaled(pages_[i]->entry().listTop);
            // The list fills the page below listTop: a page 380 high with listTop 40 gives a list
            // 340 high.
            SetWindowPos(list, nullptr, 0, top, pageWidth, pageHeight - top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void TfMsWinInfo::applyDpi(UINT dpi)
{
    // Zero, or the DPI already in use, leaves the layout as it is.
    if (dpi == 0 || dpi == dpi_) return;
    // The old DPI is kept for the column rescale, which scales widths from the old DPI to the new
    // one.
    const UINT previous = dpi_;
    dpi_ = dpi;
    UniqueFont font = ProgramFont(dpi_);
    UniqueFont bold = ProgramFont(dpi_, FW_BOLD);
    UniqueFont link = ProgramFont(dpi_, FW_NORMAL, true);
    // The controls take the new fonts before the old ones go.
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    ReplaceChildFonts(handle(), font_.get(), font.get());
    ReplaceChildFonts(handle(), boldFont_.get(), bold.get());
    ReplaceChildFonts(handle(), linkFont_.get(), link.get());
    // Each move assignment frees the old font, after every control has been switched away from it.
    font_ = std::move(font);
    boldFont_ = std::move(bold);
    linkFont_ = std::move(link);
    // Only controls placed through addControl are in placed_; pages, panels and lists are placed
    // by layoutFrame below.
    for (const PlacedControl& placed : placed_) {
        const RECT bounds = ScaleForDpi(placed.bounds96, dpi_);
        SetWindowPos(placed.control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& page : pages_) page->list().rescaleColumns(previous, dpi_);
    setImages();
    layoutFrame();
    // One repaint of the window and all children after everything has moved.
    RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfMsWinInfo::FormCreate()
{
    const std::string caption = MainWindowCaption();
    SetWindowTextA(handle(), caption.c_str());
    selectPage(0);
}

void TfMsWinInfo::selectPage(int index)
{
    // An index out of range is ignored, including the -1 TabCtrl_GetCurSel gives when no tab is
    // selected.
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    TabCtrl_SetCurSel(PageControl1, index);
    activePage_ = index;
    for (size_t i = 0; i < pageWindows_.size(); ++i)
        ShowWindow(pageWindows_[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
}

Page* TfMsWinInfo::pageOfList(HWND list) const
{
    // A null handle is refused up front, since a page's list handle may itself be null.
    if (!list) return nullptr;
    for (const auto& page : pages_)
        if (page->list().handle() == list) return page.get();
    return nullptr;
}

HMENU TfMsWinInfo::popupMenuOf(HWND list) const
{
    const Page* page = pageOfList(list);
    // PageIndexOf gives the page-table index, which is also the index in pageMenus_; an empty
    // entry there yields null.
    return page ? pageMenus_[PageIndexOf(page->entry())].get() : nullptr;
}

POINT TfMsWinInfo::OptionsMenuPosition() const
{
    // The button's client origin is turned into screen coordinates and moved down by the button's
    // height, so the menu opens just below it.
    POINT origin{0, 0};
    ClientToScreen(bOptions, &origin);
    RECT bounds;
    GetWindowRect(bOptions, &bounds);
    origin.y += bounds.bottom - bounds.top;
    return origin;
}

void TfMsWinInfo::fill(size_t index)
{
    const PageEntry& entry = pages_.at(index)->entry();
    // Without an inventory or a collector the list is left as it is, not emptied.
    if (!entry.inventory) return;
    const Collector& collect = collectors_.of(*entry.inventory);
    if (!collect) return;
    RowList& list = pages_[index]->list();
    list.clear();
    // Rows go onto the list as the collector hands them over: those found before
    // a failure stay on the page. What the collector could not read is shown
    // at its place, in the error boxes its probes would have shown.
    const RedrawPause pause(list.handle());
    collect(RowSink([&list](InventoryRow row) { AddListRow(list, std::move(row)); },
                    [](std::string text) { MessageDlg(text, MsgType::Error, MsgButtons::Ok); }));
}

// The page is found by its entry's index in the page table.
void TfMsWinInfo::FillPage(Page& page) { fill(PageIndexOf(page.entry())); }

void TfMsWinInfo::FillAllPages()
{
    // A call made while a fill runs returns at once, so fills never nest.
    if (fillRunning_) return;
    // Declared first, the scope ends last: the splash and the busy cursor go before fillRunning_
    // clears and the count rises, also when a fill throws.
    const FillScope scope(fillRunning_, fillCount_, handle());
    const BusyCursor busy;
    TfSplash splash;
    splash.SetStatusText("Loading Information...Please Wait");
    // The splash is painted now, before the first collector runs.
    UpdateWindow(splash.handle());
    // FillOrder sets the order; each inventory is mapped to its page and then to that page's
    // index.
    for (InventoryId id : FillOrder()) fill(PageIndexOf(PageOf(id)));
}

int TfMsWinInfo::ShowModal()
{
    // Reset so that a result from an earlier showing cannot end this loop at once.
    modalResult_ = 0;
    ShowWindow(handle(), SW_SHOW);
    UpdateWindow(handle());
    SetForegroundWindow(handle());
    // The loop ends once modalResult_ is non-zero; each message goes first to the shortcut keys,
    // then to dialog navigation for Tab and arrow keys between controls.
    RunModalLoop(
        handle(), [this] { return modalResult_ != 0; },
        [this](MSG& msg) { return translateShortcut(msg) || IsDialogMessageA(handle(), &msg); });
    // The window may already be gone when the loop ends, so it is only hidden if it still exists.
    if (IsWindow(handle())) ShowWindow(handle(), SW_HIDE);
    // A loop that ended with no result set counts as cancelled.
    return modalResult_ != 0 ? modalResult_ : IDCANCEL;
}

void TfMsWinInfo::bRefreshClick() { FillAllPages(); }

// Only the result is set; the modal loop then ends, and the window lives on until the object is
// destroyed.
void TfMsWinInfo::bExitClick() { modalResult_ = IDCANCEL; }

void TfMsWinInfo::bOptionsClick()
{
    const POINT at = OptionsMenuPosition();
    // The chosen item arrives at the main window as a WM_COMMAND with its id.
    TrackPopupMenu(PopupMenu1.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(), nullptr);
}

void TfMsWinInfo::About1Click() { ShowAboutBox("", IDI_MAINICON); }

void TfMsWinInfo::onCommand(int id)
{
    // Frame commands come first; any other id is offered to each page in turn until one handles
    // it.
    switch (id) {
    case ctl::bRefresh: bRefreshClick(); return;
    case ctl::bExit: bExitClick(); return;
    case ctl::bOptions: bOptionsClick(); return;
    case ctl::SavetoFile1: SavetoFile1Click(); return;
    case ctl::About1: About1Click(); return;
    default: break;
    }
    for (const auto& page : pages_)
        if (page->onCommand(id)) return;
}

void TfMsWinInfo::onNotify(const NMHDR& header)
{
    // A tab change shows the page of the newly selected tab.
    if (header.hwndFrom == PageControl1 && header.code == TCN_SELCHANGE) {
        selectPage(TabCtrl_GetCurSel(PageControl1));
        return;
    }
    // Pages see each notification first, so they can claim column clicks and double clicks before
    // the defaults below.
    for (const auto& page : pages_)
        if (page->onNotify(header)) return;
    if (header.code == LVN_COLUMNCLICK) {
        // For LVN_COLUMNCLICK the header is the first member of an NMLISTVIEW, whose iSubItem is
        // the clicked column.
        if (Page* page = pageOfList(header.hwndFrom); page && page->list().headerSortAllowed())
            page->list().headerClicked(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        return;
    }
    if (header.code != NM_DBLCLK) return;
    // A double click runs the page's own command for it, as if it had been chosen from a menu; 0
    // means none.
    if (Page* page = pageOfList(header.hwndFrom); page && page->entry().doubleClickCommand != 0)
        page->onCommand(page->entry().doubleClickCommand);
}

void TfMsWinInfo::onContextMenu(HWND source, POINT screen)
{
    // The header of a list offers its sort. A right click there reaches the window
    // from the header itself or, as the list passes it on, from the list.
    Page* headerPage = pageOfList(GetParent(source));
    // A header's parent is its list, so GetParent finds the page; checking that Source is that
    // list's header keeps other children of the list from counting.
    if (headerPage && source != ListView_GetHeader(headerPage->list().handle())) headerPage = nullptr;
    // (-1, -1) marks a context menu from the keyboard, which has no point to test against the
    // header.
    if (Page* page = pageOfList(source); page && !(screen.x == -1 && screen.y == -1)) {
        RECT header{};
        GetWindowRect(ListView_GetHeader(page->list().handle()), &header);
        if (PtInRect(&header, screen)) headerPage = page;
    }
    if (headerPage) {
        // Over a header without sorting nothing opens, not even the list's own menu.
        if (headerPage->list().headerSortAllowed()) headerPage->list().trackSortMenu(handle(), screen);
        return;
    }
    HMENU menu = popupMenuOf(source);
    if (!menu) return;
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: open at the selected row, or the list's corner.
        RECT bounds{};
        const int selected = ListView_GetNextItem(source, -1, LVNI_SELECTED);
        if (selected >= 0) ListView_EnsureVisible(source, selected, FALSE);
        // With no selected row, or no rectangle for it, the menu opens at the list's top-left
        // corner.
        if (selected < 0 || !ListView_GetItemRect(source, selected, &bounds, LVIR_BOUNDS)) bounds = RECT{};
        // The row's bottom-left corner, so the menu opens just under the row.
        screen = POINT{bounds.left, bounds.bottom};
        ClientToScreen(source, &screen);
    }
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, handle(), nullptr);
}

LRESULT TfMsWinInfo::onControlColor(UINT message, HDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    if (message == WM_CTLCOLOREDIT) {
        // Edits the user types into keep the ordinary window colours.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    // Panel ids run from ctl::FirstPanel, one per page; panels draw white on grey with the shared
    // brush.
    if (id >= ctl::FirstPanel && id < ctl::FirstPanel + static_cast<int>(pages_.size())) {
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(128, 128, 128));
        return reinterpret_cast<LRESULT>(panelBrush_.get());
    }
    // Transparent text over the button-face brush; Label1 is red, and a page may set its own
    // colour for a control, the first page that answers winning.
    SetBkMode(dc, TRANSPARENT);
    COLORREF text = control == Label1 ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT);
    for (const auto& page : pages_)
        if (const std::optional<COLORREF> own = page->textColorOf(control)) {
            text = *own;
            break;
        }
    SetTextColor(dc, text);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TfMsWinInfo::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // While a fill runs, pending clicks are dropped: nothing may start inside it.
        // Menu items, button clicks and link clicks all arrive with notification code 0.
        if (!fillRunning_ && HIWORD(wParam) == 0) onCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Only double clicks are dropped; other notifications still get through during a fill.
        if (fillRunning_ && header.code == NM_DBLCLK) return 0;
        onNotify(header);
        return 0;
    }
    case WM_CONTEXTMENU:
        if (!fillRunning_)
            onContextMenu(reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: return onControlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        // While the busy cursor is up it shows over the whole window; otherwise a page may give a
        // cursor for the control under the mouse, and the default handling sets the class cursor.
        if (BusyCursor::active()) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        for (const auto& page : pages_)
            if (HCURSOR cursor = page->cursorOver(reinterpret_cast<HWND>(wParam))) {
                SetCursor(cursor);
                return TRUE;
            }
        break;
    // WM_CLOSE does not reach DefWindowProcA, which would destroy the window; it ends the modal
    // loop like Exit.
    case WM_CLOSE: bExitClick(); return 0;
    default:
        // Messages of the application's private range (WM_APP through 0xBFFF) are offered to the
        // pages; the first result given is returned.
        if (message >= WM_APP && message <= 0xBFFF) {
            for (const auto& page : pages_)
                if (const std::optional<LRESULT> result = page->onMessage(message, wParam, lParam)) return *result;
        }
        break;
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

void TfMsWinInfo::dpiChanged(UINT dpi, const RECT& suggested)
{
    // The window takes its new rectangle first, then its contents are laid out for the new DPI.
    MoveToSuggestedRect(handle(), suggested);
    applyDpi(dpi);
}

LRESULT CALLBACK TfMsWinInfo::pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        // Pages only hold controls; the main window routes what they report.
        return SendMessageA(GetParent(window), message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void I_ShowWinInfo() { ShowWinInfo(Collectors::Default()); }

void ShowWinInfo(Collectors collectors)
{
    TfMsWinInfo form(std::move(collectors));
    // The first fill runs before the window shows: an error in it is shown the
    // same way as during a Refresh, and the window still opens.
    RunShowingErrors([&] { form.FillAllPages(); });
    // The result is not used; the window is destroyed with the form when this function returns.
    form.ShowModal();
}
