// Laid out as the exit check is, so the two read alike: what happened on
// top, the choices below, one letter each.
#include "forms/changed_on_disk.h"

#include "common/disk_checks.h"

#include "platform/disk/dos_path.h"
#include "platform/dos_error.h"

ChangedAnswer AskChangedOnDisk(Console& con, const std::string& fullName) {
  Machine& m = con.machine();
  con.Cls();
  con.Color(0, 6);
  con.At(1, 1, std::string(79, ' '));
  con.Color(10, 0);
  con.At(5, 18, "THE DISK FILE ");
  con.Text(fullName);
  con.At(7, 18, "HAS BEEN CHANGED SINCE IT WAS LOADED..");
  con.Color(14, 0);
  con.At(13, 10, "ENTER YOUR SELECTION BELOW .....!");
  con.Color(10, 0);
  con.At(15, 15, "SAVE TO ANOTHER FILE............................... A");
  con.At(17, 15, "REPLACE THE CHANGED DISK FILE...................... R");
  con.At(19, 15, "DO NOT SAVE NOW - KEEP THE DATA IN MEMORY.......... N");
  for (;;) {
    const Key key = m.keyboard.Wait();
    if (key.IsLetter('A')) return ChangedAnswer::kElsewhere;
    if (key.IsLetter('R')) return ChangedAnswer::kReplace;
    if (key.IsLetter('N')) return ChangedAnswer::kNotNow;
    m.speaker.Beep();
  }
}

namespace {

std::string AskOtherListFile(Console& con, Disk& disk, const ListFile& list) {
  for (;;) {
    con.Color(14, 0);
    con.At(22, 1, std::string(79, ' '));
    con.At(22, 15, "NAME OF A NEW FILE FOR THE LIST.. ");
    const std::string name = list.readName();
    if (name.empty()) return name;
    // The probes' and the write test's files are never a list of the user's.
    if (IsCheckFileName(list.fullName(name), list.dataAddress)) {
      con.At(23, 15, " BAD FILE NAME         ");
      con.machine().speaker.Beep();
      continue;
    }
    if (!disk.Identify(list.fullName(name)).exists) return name;
    con.At(23, 15, "  FILE ALREADY EXISTS ");
    con.machine().speaker.Beep();
  }
}

}  // namespace

bool MayReplaceListFile(Console& con, Disk& disk, const ListFile& list, std::string& name, FileIdentity& identity) {
  const FileIdentity now = disk.Identify(list.fullName(name));
  if (now == identity) return true;
  for (;;) {
    const ChangedAnswer answer = AskChangedOnDisk(con, list.drivePrefix + name);
    if (answer == ChangedAnswer::kNotNow) {
      con.Cls();
      return false;
    }
    if (answer == ChangedAnswer::kReplace) {
      identity = now;
      con.Cls();
      return true;
    }
    const std::string other = AskOtherListFile(con, disk, list);
    if (other.empty()) continue;
    // From now on the list is the new file's.
    name = other;
    identity = FileIdentity{};
    con.Cls();
    return true;
  }
}

void KnownFile::Remember(const std::string& fullName, const FileIdentity& identity) {
  fullName_ = UpperAscii(fullName);
  identity_ = identity;
}

void KnownFile::RememberWritten(Disk& disk, const std::string& fullName) {
  FileIdentity written;
  try {
    written = disk.Identify(fullName);
  } catch (const DosError&) {
  }
  Remember(fullName, written);
}

ChangedAnswer KnownFile::BeforeSave(Console& con, Disk& disk, const std::string& fullName) const {
  if (fullName_.empty() || UpperAscii(fullName) != fullName_) return ChangedAnswer::kReplace;
  if (disk.Identify(fullName) == identity_) return ChangedAnswer::kReplace;
  const ChangedAnswer answer = AskChangedOnDisk(con, fullName);
  con.Cls();
  return answer;
}

