// Why a printer command's job did not print, as a line for the screen.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/print_command.h"

// Why a job did not print, in a line for the screen: the command's name,
// what happened and the first line of its error output, every byte shown
// safely (a control byte as ^[) and cut to `width`.
std::string FailureReason(const std::vector<std::string>& argv, const CommandOutcome& outcome,
                          std::chrono::milliseconds limit, std::size_t width);

// Outside text made safe to stand in the cells: printable ASCII stays,
// UTF-8 becomes the PC character where one exists, a control byte is shown
// as ^ and a letter, anything else as ?.
std::string ShownSafely(std::string_view bytes);
