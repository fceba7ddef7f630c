// The load and save screens the two editors share: drive probe, listing of
// their files, the name prompt and the progress line, one kind of file each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/common_state.h"
#include "common/disk_checks.h"
#include "forms/field_editor.h"
#include "recovery/recovery.h"
#include "platform/disk/disk.h"
#include "screenmgr/console.h"

// What tells one editor's files from the other's.
struct FileKind {
  std::string_view probeFile;  // "INTAL.MSG", created in the data directory
  std::string_view pattern;    // "*.MSG", the names listed
  std::string_view extension;  // ".MSG", put after the typed name
};

inline constexpr FileKind kMessageFiles{kMessageProbeFile, "*.MSG", ".MSG"};
inline constexpr FileKind kHeaderFiles{kHeaderProbeFile, "*.RPL", ".RPL"};

// The files an editor has open, and the one its handlers name.
struct EditorFiles {
  std::string fileName;  // as typed, with the extension: "HOLIDAY.MSG"
  std::optional<InFile> in;
  std::optional<OutFile> out;

  void CloseAll() {
    in.reset();
    out.reset();
  }
  // The written file takes the place of an older one of its name only now,
  // whole, so a failure before leaves the older one as it was.
  void CloseWritten() {
    out->Close();
    out.reset();
  }
};

// What the editors' handlers read and do: the drive and directory prefix
// of `state`, the file concerned, and closing `files`.
RecoveryContext EditorContext(CommonState& state, EditorFiles& files);

// How the name prompt ended.
enum class NameAnswer {
  kName,       // a name to load or save
  kStartOver,  // nothing typed: the screen starts again from its beginning
  kMenu,       // "Q" or Esc: back to the program's menu
};

// Where the program goes instead of a file: `startOver` after an empty
// answer, `menu` after Q or Esc; nothing when a name was typed.
template <class Place>
std::optional<Place> PlaceInsteadOfName(NameAnswer answer, Place startOver, Place menu) {
  switch (answer) {
    case NameAnswer::kStartOver:
      return startOver;
    case NameAnswer::kMenu:
      return menu;
    case NameAnswer::kName:
      break;
  }
  return std::nullopt;
}

class FileScreens {
 public:
  // `address` ("B:\MAIL\") is read at every use: the program fixes it at
  // its start. `probeHandler` takes every failure of the drive probe.
  FileScreens(Console& console, Recovery& recovery, FieldEditor& editor, const std::string& address,
              const FileKind& kind, const Handler& probeHandler, EditorFiles& files);

  // Drive probe under its own handler; then colours 14 on 0, `screenHandler`
  // active again, every file closed, and the listing of the files in rows 3
  // to 18, ended by `stripCommand`, which draws the screen's strip again.
  void ProbeAndList(const Handler& screenHandler, std::string_view stripCommand);

  // "ENTER THE NAME OF THE FILE TO BE LOADED...." in 0 on 15.
  void ShowLoadPrompt();

  // The name field at row 21, column 58, 8 wide. For kName, `name` is set
  // and the file named with its extension is the one the handlers show.
  NameAnswer AskName(std::string& name);

  // " PLEASE STAND BY" and the file under way.
  void ShowLoading();
  void ShowSaving();

  // The full name of a file of this kind; a name that reaches past the data
  // directory fails as a bad file name, so call it inside the open step.
  std::string FullName(const std::string& name) const;
  // The same for a file about to be written, where the names the disk
  // checks keep for themselves fail as bad names too: a save never lands
  // in a probe file, which the next probe would find in its way.
  std::string FullNameToWrite(const std::string& name) const;
  std::string FileName(const std::string& name) const { return name + std::string(kind_.extension); }

 private:
  void Listing(std::string_view stripCommand);
  void ShowProgress(std::string_view what);

  Console& con_;
  Recovery& recovery_;
  FieldEditor& editor_;
  const std::string& address_;
  const FileKind kind_;
  const Handler& probeHandler_;
  EditorFiles& files_;
};
