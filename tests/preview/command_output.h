// What a shell command prints on its standard output, for the preview
// tests that read PDFs back through poppler's tools.
#pragma once

#include <cstdio>
#include <string>

inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}
