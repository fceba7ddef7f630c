// A test machine for KVNOTES: the editors' rig with the message menu's bar,
// message files and whole messages filled in at once.
#pragma once

#include <string>
#include <string_view>

#include "notes/notes_program.h"
#include "tests/support/editor_rig.h"

class NotesRig : public EditorRig<NotesRig> {
 public:
  std::string Play() { return RunToEnd([&] { return RunNotes(machine); }); }

  bool BarOn(int row) const { return At(row, 31).fg == 0 && At(row, 31).bg == 15; }
  std::filesystem::path MsgFile(const std::string& name) const { return DataFile(name); }
  std::string ReadMsg(const std::string& name) const { return ReadData(name); }
  void WriteMsg(const std::string& name, std::string_view bytes) const { WriteData(name, bytes); }

  void FillMessages(const std::string& card, const std::string& reply) {
    for (int n = 1; n <= 21; ++n) {
      state.CardMessage(n) = card + std::to_string(n);
      state.ReplyMessage(n) = reply + std::to_string(n);
    }
  }
};

class Notes : public ::testing::Test, public NotesRig {};

inline constexpr const char* kPrompt = "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     ";
