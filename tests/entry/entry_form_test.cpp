// KVENTRY's record form and constant-data form: fields, constants, the
// question, END, Alt+C, the state-code help and the free-memory figure.
#include "format/number_format.h"
#include "datafile/text_store.h"
#include "tests/entry/entry_fixture.h"

namespace {

using EntryForm = EntryTest;

// As answers, these are ten Enters, each keeping what its field already holds; as a stored record,
// ten empty fields.
const std::vector<std::string> kTenEmpty(10, "");

TEST_F(EntryForm, TheFormShowsTheRecordNumberAndTheFreeMemory) {
  Create("NEW");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 1 "));
  EXPECT_EQ(At(3, 57).fg, 14);
  EXPECT_EQ(At(3, 57).bg, 0);
  // Nothing is held but the empty constants and the empty record being typed.
  const long free = text_store::kSize - 2 * 10 * text_store::kDescriptorBytes;
  // The form shows 5000 less than what is left in the store.
  EXPECT_TRUE(Reads(3, 31, NumberItem(free - 5000)));
}

TEST_F(EntryForm, TheFigureFallsWithEveryRecordAndShowsWholeAtThePrompt) {
  Create("NEW");
  NamedRecord("SMITH", "JOHN");
  Run();
  // Three sets of ten descriptors count here: the constants, record 1 and the empty record 2 on
  // the form. The 9 are the characters of SMITH and JOHN, 5 + 4.
  const long free = text_store::kSize - 3 * 10 * text_store::kDescriptorBytes - 9;
  EXPECT_TRUE(Reads(3, 57, " 2 "));
  EXPECT_TRUE(Reads(3, 31, NumberItem(free - 5000)));
  // Run calls RunEntry from its start, so the script types everything again. The first run never
  // reached a save, so NEW is still a new name.
  Create("NEW");
  NamedRecord("SMITH", "JOHN");
  Answer("END");
  Keys("L1");
  Run();
  // Record 2 is no longer being typed, so its ten descriptors come back, and here the 5000 are not
  // taken off.
  EXPECT_TRUE(Reads(2, 70, NumberItem(free + 10 * text_store::kDescriptorBytes)))
      << "no record is being typed at the prompt";
}

TEST_F(EntryForm, FieldsAreEditedInOrderAndStoredInFileOrder) {
  Create("NEW");
  // Ten different values make any swap visible: DR is typed third and stored ninth, the address is
  // typed fifth and stored second.
  Fields({"SMITH", "JOHN", "DR", "ACME", "1 MAIN ST", "SPRINGFIELD", "IL", "62701", "VIP", "555-1234"});
  Keys("Y");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"),
            CountLine(1) + Line({"SMITH", "1 MAIN ST", "JOHN", "SPRINGFIELD", "IL", "62701", "555-1234", "VIP", "DR",
                                 "ACME"}));
}

TEST_F(EntryForm, TheQuestionFollowsTheLastFieldWithTheFieldsShownAgain) {
  Create("NEW");
  Fields({"SMITH", "JOHN", "", "", "", "", "", "", "", ""});
  Run();
  EXPECT_TRUE(Reads(21, 13, "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     "));
  EXPECT_EQ(At(21, 13).fg, 15);
  EXPECT_EQ(At(21, 13).bg, 4);
  EXPECT_TRUE(Reads(9, 17, "SMITH"));
  EXPECT_TRUE(Reads(9, 60, "JOHN"));
  const auto strips = std::find(Log().begin(), Log().end(), "~X:S=003,(13,1),(16,80),(21,1)/");
  ASSERT_NE(strips, Log().end());
  // The entry after the first strip is read below, so it has to exist.
  ASSERT_NE(strips + 1, Log().end());
  EXPECT_EQ(*(strips + 1), "~X:S=003,(9,1),(12,80),(21,1)/") << "class-code strip, then the phone strip";
}

TEST_F(EntryForm, EmptyConstantsAndEnterEverywhereStoreTenEmptyFields) {
  Create("NEW");
  Fields(kTenEmpty);
  // A small y confirms as Y does, and a record with nothing in it is still counted and written.
  Keys("y");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line(kTenEmpty));
}

TEST_F(EntryForm, ConstantsGoIntoEveryNewRecordAndEnterKeepsThem) {
  Keys("3");
  Fields({"", "", "", "", "", "SPRINGFIELD", "IL", "", "", ""});
  Keys("Y");
  Create("NEW");
  // NamedRecord answers city and state with Enter alone, so the constants already standing there
  // are stored.
  NamedRecord("SMITH", "JOHN");
  NamedRecord("DOE", "JANE");
  Answer("END");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(ReadData("NEW"), CountLine(2) + Line({"SMITH", "", "JOHN", "SPRINGFIELD", "IL", "", "", "", "", ""}) +
                                 Line({"DOE", "", "JANE", "SPRINGFIELD", "IL", "", "", "", "", ""}));
}

TEST_F(EntryForm, TheConstantFormAsksAtRowTwentyAndNAsksAgain) {
  Keys("3");
  Fields({"", "", "", "", "", "BOSTON", "", "", "", ""});
  Run();
  EXPECT_EQ(Log().back(), "~X:S=CONSTANT/");
  EXPECT_TRUE(Reads(20, 13, "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     "));
  EXPECT_TRUE(Reads(15, 13, "BOSTON"));
  Keys("3");
  Fields({"", "", "", "", "", "BOSTON", "", "", "", ""});
  Keys("N");
  Run();
  // The log runs on over both runs: one form from the first, one from the second "3" and one from
  // N make 3.
  EXPECT_EQ(CountOf(Log(), "~X:S=CONSTANT/"), 3) << "N starts the form again";
  EXPECT_TRUE(Reads(15, 13, "BOSTON")) << "with the values as they now are";
  Keys("3");
  Fields(kTenEmpty);
  Keys("Y");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=ENTER/") << "Y goes back to the start screen";
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));
}

TEST_F(EntryForm, EndInCapitalsEndsEntryWhileLowerCaseEndIsAName) {
  Create("NEW");
  NamedRecord("end", "JOHN");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"end", "", "JOHN", "", "", "", "", "", "", ""}));
}

TEST_F(EntryForm, TheEndKeyEndsOnlyInTheLastName) {
  Create("NEW");
  Answer("SMITH");
  Press(keys::kEnd);  // in firstName: refused
  // SMITH is already in, so nine answers finish the record. Had the refused key closed the field,
  // all of them would be one place off.
  Fields({"JOHN", "", "", "", "", "", "", "", ""});
  Keys("Y");
  // In the empty last name of record 2 the same key ends entry, and that record is not saved.
  Press(keys::kEnd);
  Run();
  EXPECT_EQ(RefusalTones(), 1);
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"SMITH", "", "JOHN", "", "", "", "", "", "", ""}));
}

TEST_F(EntryForm, NKeepsEveryValueTypedForTheRecord) {
  const std::vector<std::string> typed{"SMITH", "JOHN", "DR", "ACME", "1 MAIN", "TOWN", "NY", "10001", "X", "555"};
  Create("NEW");
  Fields(typed);
  Keys("N");
  Run();
  EXPECT_TRUE(Reads(21, 15, "             RE-ENTER THE RECORD DATA            "));
  EXPECT_EQ(At(21, 15).fg, 14);
  EXPECT_EQ(At(21, 15).bg, 4);
  EXPECT_TRUE(Reads(3, 57, " 1 ")) << "the same record";
  EXPECT_EQ(At(3, 31).fg, 10) << "the figure is written again, now in 10 on 0";
  Create("NEW");
  Fields(typed);
  Keys("N");
  // Enter ten times after N must store what was typed before it; if N blanked the fields, this
  // would store an empty record.
  Fields(kTenEmpty);
  Keys("Y");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"SMITH", "1 MAIN", "JOHN", "TOWN", "NY", "10001", "555", "X", "DR", "ACME"}));
}

TEST_F(EntryForm, OtherKeysAtTheQuestionAreIgnored) {
  Create("NEW");
  Fields(kTenEmpty);
  Keys("x0q");
  Press(keys::kEnter);
  Run();
  // Ignored also means silent, unlike a key refused in a field, which sounds a tone.
  EXPECT_TRUE(vm.backend.tones.empty());
  EXPECT_TRUE(Reads(21, 13, "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     "));
}

TEST_F(EntryForm, AltCStartsTheRecordOverWithTheNewConstants) {
  Create("NEW");
  for (int n = 1; n <= 6; ++n) NamedRecord("L" + std::to_string(n), "F");
  // Five answers and three letters leave the cursor in the city, the sixth field, with SPR not yet
  // entered.
  Fields({"SEVEN", "F7", "", "", ""});
  Keys("SPR");
  Press(keys::kAltC);  // while the city of record 7 is typed
  Fields({"", "", "", "", "", "BOSTON", "", "", "", ""});
  Keys("Y");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 7 ")) << "the record number stays";
  EXPECT_TRUE(Reads(15, 13, "BOSTON"));
  EXPECT_TRUE(Reads(9, 17, "     ")) << "what was typed for record 7 is gone";

  // The first run stopped to read the screen; this one types the same and goes on to the saved
  // file.
  Create("NEW");
  for (int n = 1; n <= 6; ++n) NamedRecord("L" + std::to_string(n), "F");
  Fields({"SEVEN", "F7", "", "", ""});
  Keys("SPR");
  Press(keys::kAltC);
  Fields({"", "", "", "", "", "BOSTON", "", "", "", ""});
  Keys("Y");
  NamedRecord("S7", "G7");
  Answer("END");
  Run();
  const std::string file = ReadData("NEW");
  // L6 was confirmed before the constants changed, so its city stays empty, while record 7 gets
  // BOSTON.
  EXPECT_NE(file.find(Line({"L6", "", "F", "", "", "", "", "", "", ""})), std::string::npos);
  EXPECT_NE(file.find(Line({"S7", "", "G7", "BOSTON", "", "", "", "", "", ""})), std::string::npos);
  // A count line with one digit is five characters: blank, digit, blank, CR and LF.
  EXPECT_EQ(file.substr(0, 5), CountLine(7));
}

TEST_F(EntryForm, AltCIsRefusedInTheConstantForm) {
  Keys("3");
  Press(keys::kAltC);
  Run();
  EXPECT_EQ(RefusalTones(), 1);
  // A single screen command shows that the form was neither left nor started over.
  EXPECT_EQ(CountOf(Log(), "~X:S=CONSTANT/"), 1);
}

TEST_F(EntryForm, TheStateFieldShowsItsHintAndClearsItAfter) {
  Create("NEW");
  // Six answers stop the script in the seventh field, the state, while its hint is up.
  Fields({"", "", "", "", "", ""});
  Run();
  EXPECT_TRUE(Reads(15, 48, "?"));
  EXPECT_TRUE(Reads(23, 30, " STATE CODES = ?"));
  Create("NEW");
  Fields({"", "", "", "", "", "", "NY"});
  Run();
  EXPECT_TRUE(Reads(15, 48, "  "));
  // The twenty blanks cover columns 30 to 49; the background is checked at both ends of that
  // strip.
  EXPECT_TRUE(Reads(23, 30, std::string(20, ' ')));
  EXPECT_EQ(At(23, 30).bg, 4);
  EXPECT_EQ(At(23, 49).bg, 4);
  EXPECT_EQ(At(23, 30).fg, 0);
}

TEST_F(EntryForm, AQuestionMarkInTheStateFieldOpensTheHelp) {
  Create("NEW");
  Fields({"SMITH", "", "", "", "", "", "?"});
  // CA answers the help's own field and becomes the state. The three answers after it are zip
  // code, class code and phone.
  Answer("CA");
  Fields({"", "", ""});
  Keys("Y");
  Answer("END");
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=STATES/"));
  EXPECT_TRUE(Contains(Log(), "~X:B=#1/"));
  EXPECT_TRUE(Contains(Log(), "~X:S=#1/"));
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"SMITH", "", "", "", "CA", "", "", "", "", ""}));
}

TEST_F(EntryForm, AltCInTheHelpFieldGoesToTheConstantForm) {
  Create("NEW");
  // With one record confirmed the number is 2, so a return that began the list again would show as
  // 1.
  NamedRecord("ONE", "");
  Fields({"TWO", "", "", "", "", "", "?"});
  Press(keys::kAltC);
  Fields({"", "", "", "", "", "", "TX", "", "", ""});
  Keys("Y");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 2 "));
  EXPECT_TRUE(Reads(15, 45, "TX"));
  EXPECT_TRUE(Reads(9, 17, "   ")) << "record 2 starts over";
}

TEST_F(EntryForm, EnterAloneInTheRecordHelpLeavesTheStateEmpty) {
  Keys("3");
  Fields({"", "", "", "", "", "", "NY", "", "", ""});
  Keys("Y");
  Create("NEW");
  Fields({"SMITH", "", "", "", "", "", "?"});
  // Enter alone drops the question mark and does not bring the constant NY back either.
  Answer("");
  Fields({"", "", ""});
  Keys("Y");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"SMITH", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(EntryForm, EnterAloneInTheConstantHelpKeepsTheQuestionMark) {
  Keys("3");
  Fields({"", "", "", "", "", "", "?"});
  // Here the question mark itself stays as the constant. The new record starts with it, and Enter
  // on the filled field stores it.
  Answer("");
  Fields({"", "", ""});
  Keys("Y");
  Create("NEW");
  NamedRecord("SMITH", "");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"SMITH", "", "", "", "?", "", "", "", "", ""}));
}

TEST_F(EntryForm, TheConstantPhoneTakesTwentyFiveAndTheRecordPhoneThirtyFive) {
  const std::string longPhone(40, '5');
  Keys("3");
  // Forty digits overrun both limits, so the stored lengths show where each form stops taking
  // keys: 25 through the constant in record A, 35 typed in record B.
  Fields({"", "", "", "", "", "", "", "", "", longPhone});
  Keys("Y");
  Create("NEW");
  Fields({"A", "", "", "", "", "", "", "", "", ""});
  Keys("Y");
  Fields({"B", "", "", "", "", "", "", "", "", longPhone});
  Keys("Y");
  Answer("END");
  Run();
  // Refusals close together can share one tone, so only a lower bound is checked.
  EXPECT_GE(RefusalTones(), 1);
  EXPECT_EQ(ReadData("NEW"), CountLine(2) + Line({"A", "", "", "", "", "", std::string(25, '5'), "", "", ""}) +
                                 Line({"B", "", "", "", "", "", std::string(35, '5'), "", "", ""}));
}

TEST_F(EntryForm, AScreenCommandTypedOrLoadedIsShownAsText) {
  WriteData("LIST1", CountLine(1) + Line({"DOE", "", "", "", "", "", "", "", "", ""}));
  Keys("3");
  Fields({"", "", "", "", "", "~X:S=STATES/", "", "", "", ""});
  Keys("Y");
  Open("LIST1");
  Fields({"~X:S=003/", "", "", "", "", "", "", "", "", ""});
  Run();
  EXPECT_TRUE(Reads(9, 17, "~X:S=003/"));
  EXPECT_TRUE(Reads(15, 13, "~X:S=STATES/"));
  // The text on the screen is half of the proof; a command that was carried out would also stand
  // in the log.
  EXPECT_FALSE(Contains(Log(), "~X:S=STATES/"));
  EXPECT_FALSE(Contains(Log(), "~X:S=003/"));
}

TEST_F(EntryForm, QuotesCommasAndALeadingBlankAreRefused) {
  Create("NEW");
  // A tone sounding holds back the next one; a second between keys lets
  // each refusal sound.
  for (const char* part : {" ", "\"", ",", "O'BRIEN", ",", " JR"}) {
    Keys(part);
    vm.backend.Idle(1.0);
  }
  // Keys leaves the field open where Answer would end it, so Enter is sent by hand, and nine
  // answers remain.
  Keys("\r");
  Fields({"", "", "", "", "", "", "", "", ""});
  Keys("Y");
  Answer("END");
  Run();
  // The leading blank, the quote and the two commas make 4; the apostrophe and the blank before JR
  // are accepted.
  EXPECT_EQ(RefusalTones(), 4);
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"O'BRIEN JR", "", "", "", "", "", "", "", "", ""}));
}

}  // namespace
