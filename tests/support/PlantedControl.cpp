// The control of the planted-DLL test: a program that loads version.dll by name
// with the system's default search, as the program did before it restricted
// it. Beside a planted copy and with wine told to prefer such copies, it must
// take the planted one, or the test's negative result would prove nothing.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return LoadLibraryA("version.dll") ? 0 : 1; }
