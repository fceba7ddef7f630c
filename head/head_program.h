// KVHEAD: the return address and the permit stamp (the header), the reply
// address, each with a confirmation, and header files that keep all three.
#pragma once

#include <optional>
#include <string>

#include "common/common_state.h"
#include "forms/field_editor.h"
#include "forms/file_screens.h"
#include "forms/changed_on_disk.h"
#include "recovery/recovery.h"
#include "recovery/recovery_tables.h"
#include "head/line_layout.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"
#include "screenmgr/console.h"

class HeadProgram {
 public:
  explicit HeadProgram(Machine& machine);

  // Returns the program to hand over to: always KVMENU.
  std::string Run();

 private:
  // Places are numbered for ResumeAt; the handlers resume at kMenu (the
  // program start), kStart (the start by way of the library command),
  // kLoad or kSave (back to the prompt).
  enum class Place { kStart, kMenu, kHeaderPass, kReply, kLoad, kSave, kLeave };
  // What the sub-menu chose.
  enum class Section { kTotal, kReturnAddress, kPermitStamp };
  using Part = HeadPart;
  // How the lines of a part were left.
  enum class PartEnd { kPastLastLine, kPastLastLineByHome, kEsc, kDel, kEnd, kIns };

  static recovery_tables::HeadPlaces Places();

  // head_program.cpp: start, menu and sub-menu, the way back.
  Place Menu();
  Place MenuChoice();
  std::optional<Section> SubMenu();
  void Leave();

  // line_editing.cpp: the lines of a part with the editing keys.
  PartEnd EditLines(Part part);
  std::string& Line(Part part, int n);

  // header_editor.cpp
  Place HeaderPass();
  void WriteHeader();
  void EmptySection();
  void SetSectionFlags(const char* value);

  // reply_editor.cpp
  Place ReplyEditor();
  void WriteReplyAddress();

  // header_files.cpp
  Place Load();
  Place Save();
  void ReadHeaderFile(const std::string& name);
  void WriteHeaderFile(const std::string& name);

  Machine& m_;
  Console con_;
  CommonState state_;
  FieldEditor editor_;
  // Before the recovery, whose handlers name and close these files.
  EditorFiles open_;
  // The header file loaded or saved last.
  KnownFile known_;
  Recovery recovery_;
  const Handler loadHandler_;
  const Handler saveHandler_;
  // Any failure of the drive probe means the drive cannot be used now.
  const Handler probeHandler_;
  std::string address_;  // "B:\MAIL\", fixed at start
  FileScreens files_;
  Section section_ = Section::kTotal;
};

std::string RunHead(Machine& machine);
