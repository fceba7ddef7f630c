// KVNOTES on the terminal: the message editor, started by a hand-over from
// KVMENU and handing back to it.
#include "notes/notes_program.h"
#include "platform/terminal/program_main.h"

int main(int argc, char** argv) { return RunProgram("KVNOTES", RunNotes, argc, argv); }
