// kvlist's command line: the words and options it takes, its help, and the
// exit status (0 done, 1 input refused, 2 wrong usage).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int KvlistMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
