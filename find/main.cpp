// KVFIND on the terminal: started only by a hand-over from KVMENU, and
// handing back to it.
#include "find/find_program.h"
#include "platform/terminal/program_main.h"

int main(int argc, char** argv) { return RunProgram("KVFIND", RunFind, argc, argv); }
