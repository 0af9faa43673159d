// The anchor of headless figures: a program that returns at once, with the
// system and the C runtime only (what any program pays to start and end).
int main() { return 0; }
