// kvpreview as a function of its arguments and streams, so the tests run
// the command itself: exit status 0 done, 1 refused or failed, 2 wrong use.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace preview {

int RunKvpreview(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err);

}  // namespace preview
