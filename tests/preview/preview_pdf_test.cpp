// The PDF of a known printer stream, read back with poppler's pdftotext and
// pdfinfo: the text of every card, one postcard-sized page a card.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "preview/pdf_render.h"
#include "tests/outside/side_fixture.h"
#include "tests/preview/command_output.h"

namespace {

// Renders fixture streams to a temporary PDF, runs the poppler tools on it through the shell and
// compares their text with what the cards should say. SetUp asks Have for both tools and names the
// file, a test renders and reads it, and TearDown removes it. Have counts a tool as found when the
// shell's command -v ends with status 0. Pages splits the text at form feeds, so a page's index is
// its place in the PDF.
bool Have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// pdftotext -layout keeps the order of lines and words but not every blank:
// each page as its lines with text, blanks run together.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
  // Starts with one open page so that pages.back() is valid from the first line on.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  auto endLine = [&] {
    std::string squeezed;
    std::istringstream words(line);
    for (std::string w; words >> w;) squeezed += (squeezed.empty() ? "" : " ") + w;
    // Blank lines are left out, so an index into a page counts only lines with text.
    if (!squeezed.empty()) pages.back().push_back(squeezed);
    line.clear();
  };
  for (char c : text) {
    if (c == '\f') {
      endLine();
      pages.emplace_back();
    } else if (c == '\n') {
      endLine();
    } else {
      line += c;
    }
  }
  endLine();
  // pdftotext ends a page with a form feed, which opens one page too many: "A\fB\f" gives A, B and
  // an empty page that goes here. A blank page in the middle stays.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

class PreviewPdf : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { preview::ReleaseFonts(); }
  void SetUp() override {
    if (!Have("pdftotext") || !Have("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
    // The process id keeps test processes running side by side off each other's file.
    pdf = std::filesystem::temp_directory_path() / ("kvpreview-" + std::to_string(::getpid()) + ".pdf");
  }
  // Runs after a skip too, when pdf is still empty and there is nothing to remove.
  void TearDown() override { std::filesystem::remove(pdf); }
  std::filesystem::path pdf;
};

TEST_F(PreviewPdf, AddressSidesOfThreeDoubleCardsReadBackCardByCard) {
  preview::RenderPdf(preview::LayOut(PrinterFixture("side2_double.prn")), pdf);

  const std::string info = Output("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           6\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       432 x 288 pts"), std::string::npos) << "six inches by four\n" << info;

  const auto pages = Pages(Output("pdftotext -layout '" + pdf.string() + "' -"));
  ASSERT_EQ(pages.size(), 6u);
  const std::vector<std::string> card1 = {
      "KORA PRESS ---------------------",
      "12 ELM ST | BULK RATE |",
      "| U.S. POSTAGE PAID |",
      "| |",
      "| PERMIT NO. 7 |",
      "AMES IA 50010 ---------------------",
      "ANN SMITH",
      "4 OAK LANE",
      "BOONE IA 50036",
  };
  EXPECT_EQ(pages[0], card1);
  const std::vector<std::string> reply1 = {
      "ANN SMITH ---------------------",
      "4 OAK LANE | BULK RATE |",
      "BOONE IA 50036 | U.S. POSTAGE PAID |",
      "| |",
      "| PERMIT NO. 7 |",
      "---------------------",
      "KORA PRESS",
      "REPLY DESK",
      "12 ELM ST",
      "AMES IA 50010",
  };
  EXPECT_EQ(pages[1], reply1);
  // A double card takes two pages, so pages[4] is the third card's address side; index 6 is the
  // name line, as in card1.
  EXPECT_EQ(pages[4][6], "LEE") << "the third card, after the deleted record";
}

// Normal print keeps its columns: the heading stands centred over the body.
TEST_F(PreviewPdf, MessageSidesKeepTheirColumns) {
  preview::RenderPdf(preview::LayOut(PrinterFixture("side1_single.prn")), pdf);
  const std::string text = Output("pdftotext -layout '" + pdf.string() + "' -");
  const auto pages = Pages(text);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[2], (std::vector<std::string>{"SPRING SALE", "EVERYTHING IN THE SHOP IS 20% OFF, \"TILL\" MAY 1.",
                                                 "SEE YOU SOON, KORA"}));
  const auto heading = text.find("SPRING SALE");
  // Measured in the raw text, since Pages runs blanks together. On the first line rfind finds
  // nothing and npos + 1 wraps to 0.
  const auto lineStart = text.rfind('\n', heading) + 1;
  EXPECT_EQ(heading - lineStart, 21u) << "columns 25 and 4 of the card, 21 apart";
}

}  // namespace
