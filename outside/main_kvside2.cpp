// KVSIDE2 on the terminal: started by KVMENU, hands back to it.
#include "outside/outside_programs.h"
#include "platform/terminal/program_main.h"

int main(int argc, char** argv) { return RunProgram("KVSIDE2", RunSideTwo, argc, argv); }
