// Control and command identifiers of the main window. The window tests find
// controls and send commands by these numbers.
#pragma once

namespace ctl {

constexpr int PageControl1 = 100;
constexpr int FirstPage = 200; // pages are FirstPage + tab index

constexpr int ListView_WinInfo = 301;
constexpr int ListView_WindowsSTARTUP = 302;
constexpr int ListView_AutoRun = 303;
constexpr int ListView_RunningProcess = 304;
constexpr int ListView_InstalledPrograms = 305;
constexpr int ListView_DriveInfo = 306;
constexpr int ListView_PrinterInfo = 307;
constexpr int ListView_TCPInfo = 308;

constexpr int FirstPanel = 400; // explanatory panels are FirstPanel + tab index

constexpr int bOptions = 501;
constexpr int bRefresh = 502;
constexpr int bExit = 503;
constexpr int Button1 = 504; // "Show Programs"
constexpr int Button4 = 505; // "Go"
constexpr int Button5 = 506; // "Test Common Ports"
constexpr int Button3 = 507; // "Scan File in Use"
constexpr int Button2 = 508; // "Scan Long File"
constexpr int Button6 = 509; // "Excel Info"

constexpr int eTCP_IP = 601;
constexpr int eTCP_Port = 602;
constexpr int eInfo = 603;
constexpr int Label1 = 604;
constexpr int Label2 = 605;
constexpr int LabelIP = 606;
constexpr int LabelPort = 607;
constexpr int StaticText1 = 611; // StaticText1..StaticText10 follow in order

constexpr int WindowsStartupUninstallProgram = 1001;
constexpr int ShortCutProperties1 = 1002;
constexpr int AutoRunUninstallProgram = 1011;
constexpr int RemovefromMemory1 = 1021;
constexpr int Properties1 = 1022;
constexpr int InstalledProgramsUninstallProgram = 1031;
constexpr int ForceDeleteRegistryKey1 = 1032;
constexpr int SavetoFile1 = 1041;
constexpr int About1 = 1042;

// Messages of the pages' own (Page::onMessage), posted to the main window: from
// WM_APP + 1 on, each named here so that no two pages share a number.
constexpr unsigned FirstPageMessage = 0x8000 + 1;

} // namespace ctl

// Window classes and captions the tests look for.
#define WININFO_MAIN_CLASS "TfMsWinInfo"
#define WININFO_SPLASH_CLASS "TfSplash"
// A window property counting the fills that have ended.
#define WININFO_FILL_COUNT_PROP "WinInfo.FillCount"
// A window property counting the TCP Port tests that have ended.
#define WININFO_TCP_TEST_COUNT_PROP "WinInfo.TcpTestCount"
