// The address side of a postcard, laid out once for every program that
// prints it: sender and framed permit imprint condensed, addressee in normal print.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/common_state.h"
#include "cards/printer_line.h"
#include "datafile/address_record.h"

// Who sends the card: the return address and the permit imprint.
struct CardSender {
  std::array<std::string, 6> returnAddress;
  std::array<std::string, 4> permitStamp;
};

CardSender SenderFrom(CommonState& state);

// The blanks in front of a permit line of `length` characters centred in
// the 19 columns of a permit box, on paper and on the screen alike; a half
// column is taken down (a line of 18 gets none, like one of 19).
int PermitIndent(std::size_t length);

// The column where a permit line of `length` characters starts, centred in
// the 19 columns between the bars at 76 and 96.
int PermitColumn(std::size_t length);

// The name as a card prints it: the first and the last name that are not
// empty, one blank between them, so an empty first name leaves no blank.
std::string NameLine(const AddressRecord& record);

// The addressee lines of a record, from line 17 of the card on: the name,
// an empty line, the street, then city, state and ZIP code.
std::vector<std::string> AddresseeOf(const AddressRecord& record);

// The reply card goes back from the card's addressee to the sender: the
// record's name and address stand where the return address is, so the
// sender sees who replied, under the same permit imprint.
CardSender ReplyCardSender(const AddressRecord& record, const CardSender& cardSender);

// The reply address, the reply card's addressee: six lines from line 17.
std::vector<std::string> ReplyAddressee(CommonState& state);

// The 24 lines of one address side, to be printed at kAddressSideWidth.
// `addressee` holds the lines from line 17 on; at most 8 are used.
std::vector<PrinterLine> AddressSide(const CardSender& sender, const std::vector<std::string>& addressee);
