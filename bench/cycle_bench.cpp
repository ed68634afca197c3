// What the station costs besides its waits: one measurement cycle on the virtual clock
// (2000 port reads, the counting pass and all the drawing), and one screenshot.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "graphics/graph.h"
#include "platform/png_writer.h"
#include "speed/pulses.h"
#include "station/station.h"
#include "tests/support/test_machine.h"

namespace {

using ws::testing::TestMachine;

// A whole run of `cycles` cycles; the time per cycle is what the machine adds to the
// two seconds of waiting.
void BM_StationCycle(benchmark::State& state) {
  for (auto _ : state) {
    const std::int64_t cycles = 100;
    TestMachine machine(ws::testing::SteadyWind(5, 20'000),
                        ws::testing::Typed("q\r", cycles * 2'000'000 - 1));
    benchmark::DoNotOptimize(machine.Run());
  }
  state.SetItemsProcessed(state.iterations() * 100);
  state.SetLabel("items = cycles");
}
BENCHMARK(BM_StationCycle)->Unit(benchmark::kMillisecond);

void BM_CountRisingEdges(benchmark::State& state) {
  std::uint8_t samples[ws::SampleCount];
  for (auto _ : state) {
    for (int i = 0; i < ws::SampleCount; ++i)
      samples[i] = static_cast<std::uint8_t>(i & 8);
    benchmark::DoNotOptimize(ws::CountRisingEdges(samples));
  }
}
BENCHMARK(BM_CountRisingEdges);

void BM_WriteScreenshot(benchmark::State& state) {
  TestMachine machine(ws::testing::SteadyWind(5, 20'000), ws::testing::Typed("q\r"));
  machine.Run();  // a full station picture
  const std::string path = "/tmp/windstation-bench.png";
  for (auto _ : state)
    benchmark::DoNotOptimize(ws::WritePng(path, ws::Screen()));
  std::remove(path.c_str());
}
BENCHMARK(BM_WriteScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
