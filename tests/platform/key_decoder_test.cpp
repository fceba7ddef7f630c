// The terminal key decoder fed with the byte strings real terminals send,
// split and garbled ones, and random bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

constexpr double kQuiet = 1.0;  // long after the last byte: nothing more comes
constexpr double kBusy = 0.0;   // the bytes have just arrived

std::vector<Key> DecodeAll(ByteQueue& q, double quiet) {
  KeyDecoder d;
  std::vector<Key> out;
  while (auto k = d.Next(q, quiet)) out.push_back(*k);
  return out;
}

std::vector<Key> Decode(std::string_view bytes, double quiet = kQuiet) {
  ByteQueue q;
  q.Push(bytes);
  return DecodeAll(q, quiet);
}

std::string Show(const std::vector<Key>& ks) {
  std::string s;
  for (Key k : ks) s += k.IsExt() ? "[0," + std::to_string(k.scan) + "]" : "[" + std::to_string(k.ch) + "]";
  return s;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

Key C(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }

const std::vector<Case> kCases = {
    {"xterm arrows", "\033[A\033[B\033[C\033[D", {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
    {"application cursor arrows", "\033OA\033OB\033OC\033OD", {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
    {"Home in every form", "\033[H\033OH\033[1~\033[7~", {keys::kHome, keys::kHome, keys::kHome, keys::kHome}},
    {"End in every form", "\033[F\033OF\033[4~\033[8~", {keys::kEnd, keys::kEnd, keys::kEnd, keys::kEnd}},
    {"Ins Del PgUp PgDn", "\033[2~\033[3~\033[5~\033[6~", {keys::kIns, keys::kDel, keys::kPgUp, keys::kPgDn}},
    {"F1-F4 xterm", "\033OP\033OQ\033OR\033OS", {Key::Ext(59), Key::Ext(60), Key::Ext(61), Key::Ext(62)}},
    {"F1-F5 vt220 and rxvt", "\033[11~\033[12~\033[13~\033[14~\033[15~",
     {Key::Ext(59), Key::Ext(60), Key::Ext(61), Key::Ext(62), Key::Ext(63)}},
    {"F1-F5 Linux console", "\033[[A\033[[B\033[[C\033[[D\033[[E",
     {Key::Ext(59), Key::Ext(60), Key::Ext(61), Key::Ext(62), Key::Ext(63)}},
    {"F6-F10", "\033[17~\033[18~\033[19~\033[20~\033[21~",
     {Key::Ext(64), Key::Ext(65), Key::Ext(66), Key::Ext(67), Key::Ext(68)}},
    {"Alt top row", "\033q\033w\033o\033p", {Key::Ext(16), Key::Ext(17), Key::Ext(24), keys::kAltP}},
    {"Alt home row", "\033a\033d\033f\033h\033l", {Key::Ext(30), keys::kAltD, keys::kAltF, keys::kAltH, Key::Ext(38)}},
    {"Alt bottom row", "\033z\033c\033m", {Key::Ext(44), keys::kAltC, Key::Ext(50)}},
    {"Alt with Shift is the same Alt key", "\033P\033D\033C", {keys::kAltP, keys::kAltD, keys::kAltC}},
    {"Alt digits", "\0331\0332\0336\0330", {keys::kAlt1, Key::Ext(121), keys::kAlt6, Key::Ext(129)}},
    {"Alt+O alone once the input is quiet", "\033O", {Key::Ext(24)}},
    {"Enter in all forms", "\r\n\033OM", {keys::kEnter, keys::kEnter, keys::kEnter}},
    {"Backspace in both forms", "\x7f\b", {keys::kBackspace, keys::kBackspace}},
    {"Tab and plain text", "\tAb 1", {keys::kTab, C('A'), C('b'), C(' '), C('1')}},
    {"Esc then Esc", "\033\033", {keys::kEsc, keys::kEsc}},
    {"Esc before a control key", "\033\r", {keys::kEsc, keys::kEnter}},
    {"Ctrl and Shift arrows", "\033[1;5A\033[1;5D\033[1;2B", {Key::Ext(141), Key::Ext(115), keys::kDown}},
    {"Alt arrow, Ctrl Del, Shift F1", "\033[1;3B\033[3;5~\033[1;2P", {Key::Ext(160), Key::Ext(147), Key::Ext(84)}},
    {"rxvt Ctrl PgUp and Shift Del", "\033[5^\033[3$", {Key::Ext(132), keys::kDel}},
    {"UTF-8 letters into PC bytes", "\xC3\xA9\xC3\xBC\xC3\x87", {Key::Char(0x82), Key::Char(0x81), Key::Char(0x80)}},
    {"UTF-8 box drawing and shade", "\xE2\x95\x90\xE2\x96\x91", {Key::Char(0xCD), Key::Char(0xB0)}},
    {"a character with no PC byte is dropped", "a\xE2\x82\xAC" "b", {C('a'), C('b')}},
    {"unknown sequences are dropped whole", "\033[999~x\033[?1;2cy\033[Mz", {C('x'), C('y'), C('z')}},
    {"unknown SS3 is dropped", "\033O~k", {C('k')}},
    {"a broken sequence keeps the byte that broke it", "\033[12\rX", {keys::kEnter, C('X')}},
    {"stray UTF-8 bytes are dropped", "\x80" "A\xC3" "B\xFF\xC0\xAF" "C", {C('A'), C('B'), C('C')}},
    {"overlong and surrogate UTF-8 are dropped", "\xE0\x80\xAF\xED\xA0\x80" "D", {C('D')}},
    {"NUL is no key", std::string("\0E", 2), {C('E')}},
};

TEST(KeyDecoder, DecodesWhatTerminalsSend) {
  for (const auto& c : kCases) EXPECT_EQ(Show(Decode(c.bytes)), Show(c.keys)) << c.what;
}

TEST(KeyDecoder, LoneEscIsDecidedByTheQuietThatFollows) {
  ByteQueue q;
  q.Push("\033");
  EXPECT_TRUE(DecodeAll(q, kBusy).empty());
  EXPECT_EQ(q.Size(), 1u) << "the Esc waits for what may follow";
  EXPECT_TRUE(DecodeAll(q, KeyDecoder::kEscDelay / 2).empty());
  EXPECT_EQ(Show(DecodeAll(q, KeyDecoder::kEscDelay)), Show({keys::kEsc}));
  EXPECT_TRUE(q.Empty());
  q.Push("a");
  EXPECT_EQ(Show(DecodeAll(q, kBusy)), Show({C('a')})) << "a letter after the Esc was decided is plain";
}

TEST(KeyDecoder, SequencesSplitAcrossReadsComplete) {
  struct Split {
    std::string first, second;
    Key key;
  };
  const Split splits[] = {
      {"\033", "[A", keys::kUp},          {"\033[", "A", keys::kUp},
      {"\033[1", "5~", Key::Ext(63)},     {"\033O", "P", Key::Ext(59)},
      {"\033[[", "A", Key::Ext(59)},      {"\033", "d", keys::kAltD},
      {"\033[1;", "5A", Key::Ext(141)},   {"\xE2\x96", "\x91", Key::Char(0xB0)},
      {"\xC3", "\xA9", Key::Char(0x82)},
  };
  for (const auto& s : splits) {
    ByteQueue q;
    q.Push(s.first);
    EXPECT_TRUE(DecodeAll(q, kBusy).empty()) << Show(Decode(s.first));
    EXPECT_EQ(q.Size(), s.first.size()) << "nothing is lost while waiting";
    q.Push(s.second);
    EXPECT_EQ(Show(DecodeAll(q, kBusy)), Show({s.key}));
  }
}

TEST(KeyDecoder, AnUnfinishedSequenceIsDecidedOnceQuiet) {
  EXPECT_EQ(Show(Decode("\033[")), Show({Key::Ext(26)})) << "Esc [ is Alt+[";
  EXPECT_EQ(Show(Decode("\xC3")), "") << "half a character is dropped";
  EXPECT_EQ(Show(Decode("\033[1;")), Show({Key::Ext(26), C('1'), C(';')}));
}

// Random bytes, biased towards the ones sequences are made of, fed in
// random pieces: the decoder never holds more than one sequence's worth,
// always empties the input once it is quiet, and only makes real keys.
TEST(KeyDecoder, RandomBytesAlwaysProgress) {
  const std::string alphabet = "\033\033\033[[O;~0123456789ABCDPQRSabc~^$\r\n\x7f\x08\t\xC3\xE2\x96\xA9\xF0\x80\xFF";
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    ByteQueue q;
    std::size_t fed = 0;
    std::size_t keys = 0;
    for (int chunk = 0; chunk < 20; ++chunk) {
      std::string bytes;
      const int n = static_cast<int>(rng() % 8);
      for (int i = 0; i < n; ++i)
        bytes += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
      q.Push(bytes);
      fed += bytes.size();
      for (Key k : DecodeAll(q, (rng() % 3 == 0) ? kQuiet : kBusy)) {
        ++keys;
        ASSERT_FALSE(k.ch == 0 && k.scan == 0) << "seed " << seed;
      }
      ASSERT_LE(q.Size(), 32u) << "seed " << seed;
    }
    keys += DecodeAll(q, kQuiet).size();
    EXPECT_TRUE(q.Empty()) << "seed " << seed;
    EXPECT_LE(keys, fed) << "every key takes at least one byte";
  }
}

}  // namespace
