// How kvlist ends early: a command line it cannot follow (exit status 2)
// or an input it refuses (exit status 1), each with the reason to show.
#pragma once

#include <stdexcept>
#include <string>

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RefusedInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failure code of the disk layer in words, for a reason on stderr.
std::string DiskFailureText(int code);
