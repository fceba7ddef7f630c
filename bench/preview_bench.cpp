// kvpreview's work for a whole mailing: the address sides of 500 double
// cards (1000 pages) laid out and rendered to a PDF.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/address_side.h"
#include "preview/pdf_render.h"
#include "preview/print_stream.h"

namespace {

std::string Stream() {
  CardSender sender;
  for (int n = 0; n < 6; ++n) sender.returnAddress[static_cast<std::size_t>(n)] = "RETURN ADDRESS LINE " + std::to_string(n);
  for (int n = 0; n < 4; ++n) sender.permitStamp[static_cast<std::size_t>(n)] = "PERMIT " + std::to_string(n);
  const std::vector<std::string> reply = {"REPLY ADDRESS", "LINE 2", "LINE 3", "LINE 4", "", ""};
  std::string out;
  for (int k = 1; k <= 500; ++k) {
    AddressRecord r;
    r.firstName = "FIRST" + std::to_string(k);
    r.lastName = "LAST" + std::to_string(k);
    r.address = std::to_string(k) + " MAIN STREET";
    r.city = "SPRINGFIELD";
    r.state = "IL";
    r.zipCode = "62701";
    for (const auto& line : AddressSide(sender, AddresseeOf(r))) out += line.Bytes(kAddressSideWidth);
    for (const auto& line : AddressSide(ReplyCardSender(r, sender), reply)) out += line.Bytes(kAddressSideWidth);
  }
  return out;
}

void BM_Preview500DoubleCards(benchmark::State& state) {
  const std::string stream = Stream();
  const auto pdf = std::filesystem::temp_directory_path() / ("kvpreview-bench-" + std::to_string(::getpid()) + ".pdf");
  for (auto _ : state) preview::RenderPdf(preview::LayOut(stream), pdf);
  state.counters["pages"] = static_cast<double>(preview::LayOut(stream).cards.size());
  std::filesystem::remove(pdf);
}
BENCHMARK(BM_Preview500DoubleCards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
