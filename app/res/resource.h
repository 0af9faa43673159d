// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_MAINICON 1
#define IDI_TAB_FIRST 101 // nine tab icons, in tab order
#define IDI_REFRESH 110
#define IDI_EXIT 111
