// KVHEAD on the terminal: the header editor, started by a hand-over from
// KVMENU and handing back to it.
#include "head/head_program.h"
#include "platform/terminal/program_main.h"

int main(int argc, char** argv) { return RunProgram("KVHEAD", RunHead, argc, argv); }
