// KVNOTES: the card message and the reply message, written line by line
// with a confirmation, and kept in or brought back from message files.
#pragma once

#include <optional>
#include <string>

#include "common/common_state.h"
#include "forms/field_editor.h"
#include "forms/file_screens.h"
#include "forms/changed_on_disk.h"
#include "recovery/recovery.h"
#include "recovery/recovery_tables.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "screenmgr/console.h"

class NotesProgram {
 public:
  explicit NotesProgram(Machine& machine);

  // Returns the program to hand over to: always KVMENU.
  std::string Run();

 private:
  // Places are numbered for ResumeAt; the handlers resume at kMenu (the
  // program start), kLoad or kSave (back to the prompt).
  enum class Place { kMenu, kMenuFromReply, kCardPass, kReplyPass, kLoad, kSave, kLeave };
  enum class Message { kCard, kReply };

  static recovery_tables::NotesPlaces Places();

  Place Menu();
  Place MenuFromReply();
  Place MenuChoice(int startItem);
  Place EditingPass(Message which);
  Place Load();
  Place Save();
  void Leave();

  void ReadMessageFile(const std::string& name);
  void WriteMessageFile(const std::string& name);

  std::string& Line(Message which, int n);
  std::string& Flag(Message which);
  void ClearMessage(Message which);
  void WriteLines(Message which);
  void ShowFilesHeading();
  // Variable text goes straight to the display, never through the screen
  // manager, so a message line or a path can never draw a screen.
  void Show(int row, int col, const std::string& text);

  Machine& m_;
  Console con_;
  CommonState state_;
  FieldEditor editor_;
  // Before the recovery, whose handlers name and close these files.
  EditorFiles open_;
  // The message file loaded or saved last.
  KnownFile known_;
  Recovery recovery_;
  const Handler loadHandler_;
  const Handler saveHandler_;
  // Any failure of the drive probe means the drive cannot be used now.
  const Handler probeHandler_;
  std::string address_;  // "B:\MAIL\", fixed at start
  FileScreens files_;
};

std::string RunNotes(Machine& machine);
