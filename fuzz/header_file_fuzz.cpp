// A header file through KVHEAD's reader, from any bytes: it stops only with
// a failure code, every value it takes fits its field, holds none of the
// characters the file cannot carry and begins as an editor lets it begin,
// and a whole header is written back to the bytes that read as the same
// header.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "head/header_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace header_file;
  const Contents c = Read(std::string_view(reinterpret_cast<const char*>(data), size));
  KV_FUZZ_CHECK(c.valuesRead == 0 || c.valuesRead == kHeaderFields || c.valuesRead == kAllFields);
  KV_FUZZ_CHECK((c.failure == 0) == (c.valuesRead == kAllFields));
  for (int i = 0; i < c.valuesRead; ++i) {
    const std::string& v = c.values[static_cast<std::size_t>(i)];
    const int width = i < kHeaderFields ? HeaderWidths()[static_cast<std::size_t>(i)]
                                        : ReplyWidths()[static_cast<std::size_t>(i - kHeaderFields)];
    KV_FUZZ_CHECK(v.size() <= static_cast<std::size_t>(width));
    for (const char ch : v) KV_FUZZ_CHECK(static_cast<unsigned char>(ch) >= 32 && ch != '"' && ch != ',');
    KV_FUZZ_CHECK(v.empty() || v.front() != '.');
  }
  if (c.valuesRead != kAllFields) return 0;
  const std::span<const std::string> all(c.values);
  const std::string written =
      CountLine() + FieldsLine(all.first(kHeaderFields), HeaderWidths()) + FieldsLine(all.subspan(kHeaderFields), ReplyWidths());
  KV_FUZZ_CHECK(written.size() <= MaxHeaderFileBytes());
  KV_FUZZ_CHECK(Read(written).values == c.values);
  return 0;
}
