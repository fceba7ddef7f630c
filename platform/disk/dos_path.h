// DOS names and paths as the programs hand them over: 8.3 names, drive
// letters, "\" levels and wildcards, before any host folder is involved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ASCII letters upper-cased, every other byte kept (DOS names and the texts
// a fault plan compares with).
std::string UpperAscii(std::string_view text);

// The upper-case form of an 8.3 name ("list1" -> "LIST1", "a.msg" ->
// "A.MSG", "LIST1." -> "LIST1"); nullopt for a name DOS refuses: empty,
// more than 8 characters before the dot or 3 after, a second dot, a blank,
// a control character, one of " * ? < > | + = ; , [ ] / \ :, or a name DOS
// keeps for a device (CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$, with any
// extension).
// With `wildcards` the characters * and ? are allowed.
std::optional<std::string> NormalizeDosName(std::string_view name, bool wildcards = false);

enum class DosPathKind {
  kFile,     // the last part names a file or directory
  kPattern,  // the last part is a wildcard pattern; none at all means "*.*"
};

struct DosPath {
  char drive = 0;  // 'A'..'Z', or 0 for the home folder
  // Levels below the root, upper case, "." and ".." already applied. For a
  // pattern the last part is the pattern.
  std::vector<std::string> parts;
};

// Splits and checks a DOS path. A drive that is not a letter fails with 71;
// a bad name, an empty level, or ".." past the root fails with 64.
DosPath ParseDosPath(std::string_view path, DosPathKind kind);

// True when `name` matches the DOS wildcard `pattern`, compared the way DOS
// compares its 8+3 name fields: "?" takes any character or none, "*" fills
// the rest of its field with "?", and a pattern without an extension
// ("*.", "LIST?") matches only names without one. Case does not count.
bool DosMatch(std::string_view pattern, std::string_view name);
