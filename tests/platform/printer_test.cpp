// The printer device: LPT1.PRN, and a command that takes each job on its
// standard input; a command that fails is a printer that is not ready.
#include <gtest/gtest.h>

#include "platform/printer/printer.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

namespace {

TEST(PrinterCommand, WordsAsAUserWritesThem) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"lp -o raw", {"lp", "-o", "raw"}},
      {"  lp   -d  'Back Office'  ", {"lp", "-d", "Back Office"}},
      {"sh -c \"cat > /dev/usb/lp0\"", {"sh", "-c", "cat > /dev/usb/lp0"}},
      {"a'b c'd \"\"", {"ab cd", ""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandWords(c.text), c.words) << c.text;
}

TEST(PrinterCommand, AJobGoesToTheCommandWhenItEnds) {
  VirtualMachine vm;
  Printer& printer = vm.machine.printer;
  const auto out = vm.home() / "out.prn";
  printer.UseCommand({"sh", "-c", "cat >> \"$0\"", out.string()});
  printer.Write("LINE 1\r\n");
  printer.Write("\x0f" "LINE 2\r\n");
  EXPECT_FALSE(std::filesystem::exists(out)) << "nothing before the job ends";
  printer.EndJob();
  printer.EndJob();  // an empty job sends nothing
  printer.Write("LINE 3\r\n");
  printer.EndJob();
  EXPECT_EQ(vm.ReadFile(out), "LINE 1\r\n\x0fLINE 2\r\nLINE 3\r\n");
  EXPECT_FALSE(std::filesystem::exists(printer.File())) << "LPT1.PRN is left alone";
}

TEST(PrinterCommand, ACommandThatFailsIsAPrinterNotReady) {
  VirtualMachine vm;
  Printer& printer = vm.machine.printer;
  for (const std::vector<std::string>& failing :
       {std::vector<std::string>{"false"}, {"/no/such/printer"}, {"sh", "-c", "cat > /dev/null; exit 3"}}) {
    SCOPED_TRACE(failing[0]);
    printer.UseCommand(failing);
    printer.Write("CARD\r\n");
    EXPECT_EQ(CodeOf([&] { printer.EndJob(); }), 27);
    EXPECT_EQ(CodeOf([&] { printer.EndJob(); }), 27) << "the job is still there to send";
  }
}

// The job stays until it went through, so the retry after the printer
// prompt sends it whole; a dropped job is forgotten.
TEST(PrinterCommand, AFailedJobGoesWholeOnTheNextAttempt) {
  VirtualMachine vm;
  Printer& printer = vm.machine.printer;
  const auto out = vm.home() / "out.prn";
  const auto tried = vm.home() / "tried";
  printer.UseCommand(
      {"sh", "-c", "if [ -e \"$0\" ]; then cat >> \"$1\"; else : > \"$0\"; exit 1; fi", tried.string(), out.string()});
  printer.Write("LINE 1\r\n");
  printer.Write("LINE 2\r\n");
  EXPECT_EQ(CodeOf([&] { printer.EndJob(); }), 27);
  printer.EndJob();
  EXPECT_EQ(vm.ReadFile(out), "LINE 1\r\nLINE 2\r\n");
  printer.Write("NOT THIS\r\n");
  printer.DropJob();
  printer.EndJob();
  EXPECT_EQ(vm.ReadFile(out), "LINE 1\r\nLINE 2\r\n");
}

TEST(PrinterCommand, ACommandStillRunningAtTheLimitIsStopped) {
  VirtualMachine vm;
  Printer& printer = vm.machine.printer;
  printer.UseCommand({"sleep", "30"}, std::chrono::milliseconds(50));
  printer.Write(std::string(200000, 'X'));  // more than a pipe holds
  EXPECT_EQ(CodeOf([&] { printer.EndJob(); }), 27);
}

}  // namespace
