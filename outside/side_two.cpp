// KVSIDE2's places: the check of the reply address, the data file, the
// ready question and the run.
#include "outside/side_two.h"

#include "format/number_format.h"
#include "outside/outside_programs.h"

std::string RunSideTwo(Machine& machine) { return SideTwoProgram(machine).Run(); }

std::string SideTwoProgram::Run() {
  return s_.Run([this](SidePlace place) {
    switch (place) {
      case SidePlace::kStart:
        return Start();
      case SidePlace::kReady:
        return Ready();
      case SidePlace::kRun:
        return PrintRun();
      default:  // the file prompt; KVSIDE2 asks no number
        return FilePrompt();
    }
  });
}

// Settles the sender and the reply addressee for the whole run before a file is asked for. A blank
// reply address stops a double run at once; with single cards it doesn't matter, as Card never
// uses it.
SidePlace SideTwoProgram::Start() {
  s_.Start();
  double_ = s_.state.PrintType() == "D";
  sender_ = SenderFrom(s_.state);
  replyAddressee_ = ReplyAddressee(s_.state);
  bool noReplyAddress = true;
  // Stays true only while every line is empty or blank, so one line with a visible character is
  // enough. An empty list counts as no address.
  for (const auto& line : replyAddressee_) noReplyAddress = noReplyAddress && line.find_first_not_of(' ') == std::string::npos;
  if (double_ && noReplyAddress) {
    // KVMENU's hand-over panel is still up; the notice stands on its own.
    s_.con.Cls();
    s_.Notice("THE REPLY ADDRESS IS EMPTY: NOTHING IS PRINTED.", "ENTER IT WITH ENTER/EDIT ADDRESS/STAMP.");
    return SidePlace::kLeave;
  }
  std::vector<std::string> unconfirmed;
  if (s_.state.ReturnAddressFlag() != "YES") unconfirmed.push_back("THE RETURN ADDRESS");
  if (s_.state.PermitStampFlag() != "YES") unconfirmed.push_back("THE PERMIT STAMP");
  if (double_ && s_.state.ReplyAddressFlag() != "YES") unconfirmed.push_back("THE REPLY ADDRESS");
  if (unconfirmed.empty()) return SidePlace::kFilePrompt;
  // The question box would otherwise stand on the hand-over panel. When nothing is unconfirmed
  // this isn't needed, since the file prompt draws its own screen.
  s_.con.Cls();
  return s_.GoOnWithUnconfirmed(unconfirmed) ? SidePlace::kFilePrompt : SidePlace::kLeave;
}

SidePlace SideTwoProgram::FilePrompt() {
  const std::string purpose = double_ ? "EVERY LIVE RECORD OF THE FILE GETS A CARD AND A REPLY CARD."
                                      : "EVERY LIVE RECORD OF THE FILE GETS A CARD.";
  if (!s_.ChooseDataFile(purpose, table_)) return SidePlace::kLeave;
  // Rebuilt for each chosen file, because Esc in Ready leads back here. With record 2 of four
  // deleted, live_ becomes 1, 3, 4.
  live_.clear();
  for (int k = 1; k <= table_.Count(); ++k)
    if (!table_.At(k).IsEmpty()) live_.push_back(k);
  return SidePlace::kReady;
}

SidePlace SideTwoProgram::Ready() {
  // Table positions that are not in live_ are the deleted records: 10 records with 7 live give 3
  // skipped.
  const int skipped = table_.Count() - static_cast<int>(live_.size());
  std::string what = s_.state.FullName(table_.FileName()) + ":" + NumberText(static_cast<long>(live_.size())) +
                     " CARDS TO PRINT";
  if (skipped > 0) what += ", DELETED RECORDS SKIPPED:" + NumberText(skipped);
  s_.FileMessage(what + ".", "ENTER: START PRINTING     ESC: CHOOSE ANOTHER FILE");
  const bool go = s_.EnterOrEsc();
  // Clears the kept rows too; otherwise the question would appear again when the file prompt is
  // redrawn.
  s_.FileMessage("", "");
  return go ? SidePlace::kRun : SidePlace::kFilePrompt;
}

// The card's own side comes first, then the reply card's, whose sender is worked out from this
// record and whose addressee is the same on all cards.
CardBytes SideTwoProgram::Card(const AddressRecord& record) const {
  CardBytes card;
  for (const PrinterLine& line : AddressSide(sender_, AddresseeOf(record)))
    card.push_back(line.Bytes(kAddressSideWidth));
  if (double_) {
    for (const PrinterLine& line : AddressSide(ReplyCardSender(record, sender_), replyAddressee_))
      card.push_back(line.Bytes(kAddressSideWidth));
  }
  return card;
}

SidePlace SideTwoProgram::PrintRun() {
  s_.PrintCards(static_cast<int>(live_.size()),
                [&](int k) { return Card(table_.At(live_[static_cast<std::size_t>(k - 1)])); });
  return SidePlace::kDone;
}
