// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_MAINICON 1
#define IDI_TAB_GENERAL 101
#define IDI_TAB_STARTUP 102
#define IDI_TAB_AUTORUN 103
#define IDI_TAB_PROCESSES 104
#define IDI_TAB_INSTALLED 105
#define IDI_TAB_DRIVES 106
#define IDI_TAB_PRINTERS 107
#define IDI_TAB_TCP 108
#define IDI_TAB_TOOLS 109
#define IDI_REFRESH 110
#define IDI_EXIT 111
