// The message side of a postcard or of its reply card: the message's first
// line as the heading, its other twenty lines below, 24 printer lines a card.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/common_state.h"
#include "cards/printer_line.h"

using MessageLines = std::array<std::string, 21>;

MessageLines CardMessageOf(CommonState& state);
MessageLines ReplyMessageOf(CommonState& state);
// True when no line holds more than blanks.
bool IsEmptyMessage(const MessageLines& message);

// The 24 lines, to be printed at kPrinterWidth.
std::vector<PrinterLine> MessageSide(const MessageLines& message);
