// KVMENU on the terminal: the one program started from the shell.
#include "menu/menu_program.h"
#include "platform/terminal/program_main.h"

int main(int argc, char** argv) { return RunProgram("KVMENU", RunMenu, argc, argv); }
