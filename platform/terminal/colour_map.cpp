// Eight-colour terminals show bold as the bright colour, which is as close
// as they come to the PC's sixteen foregrounds.
#include "platform/terminal/colour_map.h"

TerminalStyle StyleFor(std::uint8_t fg, std::uint8_t bg, int colours) {
  TerminalStyle s;
  s.blink = (fg & 16) != 0;
  const int f = fg & 15;
  const int b = bg & 15;
  if (colours >= 16) {
    s.fg = PcToAnsi(f);
    s.bg = PcToAnsi(b);
  } else if (colours >= 8) {
    s.fg = PcToAnsi(f & 7);
    s.bg = PcToAnsi(b & 7);
    s.bold = (f & 8) != 0;
  } else {
    s.bold = (f & 8) != 0;
    s.reverse = (b & 7) != 0;
  }
  return s;
}
