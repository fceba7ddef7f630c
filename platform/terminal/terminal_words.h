// The strings a terminal understands, taken from its terminfo entry: cursor
// moves, colours, attributes, the alternate screen. Loaded once a program.
#pragma once

#include <optional>
#include <string>

struct TerminalWords {
  // Parameterised (for Format): cursor address and its parts.
  std::string cup, hpa, vpa, cuf, cub, cuu, cud, setaf, setab, rep;
  // Plain, padding already taken out.
  std::string cuf1, cub1, cuu1, cud1, cr, home;
  std::string clear, smcup, rmcup, civis, cnorm, sgr0, op, bold, blink, rev, bel;
  int colours = 0;
  bool autoMargin = false;   // writing the last column may wrap
  bool lateWrap = false;     // ... but only with the next character (xenl)
  // The entry's alternate screen saves and restores the title itself.
  bool titleStackInAltScreen = false;
};

// The entry named `term` (null: $TERM), or nullopt when the terminfo data
// base has none or it cannot place the cursor.
std::optional<TerminalWords> LoadTerminalWords(const char* term);

// A parameterised string with one or two numbers filled in, padding
// removed; empty when the string is.
std::string Format(const std::string& capability, int a, int b = 0);
// Removes terminfo's padding marks ("$<5>"): the terminals of today need
// none and they would reach the screen as text.
std::string WithoutPadding(std::string s);
