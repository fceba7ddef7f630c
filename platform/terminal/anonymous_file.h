// Files with no name on any disk: the hand-over state and the held stderr
// live in them, so they vanish with the last descriptor.
#pragma once

#include <string>
#include <string_view>

// A new empty anonymous file open for reading and writing. `inheritable`
// keeps it open across exec. Throws std::runtime_error when none can be made.
int MakeAnonymousFile(const char* name, bool inheritable);

// The contents from the start, but no more than `limit` + 1 bytes, so that
// a caller can tell a file longer than it takes without reading all of it.
std::string ReadAllFrom(int fd, std::size_t limit);
// Replaces the whole contents and rewinds; false on a failed write.
bool RewriteFile(int fd, std::string_view bytes);
