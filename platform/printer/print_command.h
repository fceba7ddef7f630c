// A print job handed to a command on its standard input, as a spooler such
// as `lp -o raw` takes it; the command's own output is thrown away.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// True when the command started, read the whole job and ended with exit
// status 0 within `limit`. A command still running then is stopped.
bool RunPrintCommand(const std::vector<std::string>& argv, std::string_view job, std::chrono::milliseconds limit);
