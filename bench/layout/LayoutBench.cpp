// Read + convert + write of whole layout files in memory, as one conversion run does it.

#include <zolt/layout/Conversion.h>
#include <zolt/layout/Dump.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace zolt;

// Shared body of the conversion benchmarks. The sample is made before the loop, so the time covers
// clearing, reading, converting and writing to memory, with no disk access.
void RunConversion(benchmark::State& state, const ElementCounts& counts) {
    const auto file = MakeRandomSample0707(1, counts);
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    for (auto _ : state) {
        // Both objects are reused from round to round and must be emptied first. The new layout is
        // cleared before reading, not just before converting, because ReadLayout0707 already fills
        // part of it.
        neu->Clear();
        old->Clear();
        ReadLayout0707(file, *old, *neu);
        ConvertLayout(*old, *neu);
        auto out = WriteLayout1009(*neu);
        benchmark::DoNotOptimize(out.data());
    }
    // The rate refers to the input: 10 rounds over a file of 300,000 bytes count as 3,000,000
    // bytes, whatever size the output has.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_ConvertTypical(benchmark::State& state) {
    RunConversion(state, {200, 100, 50, 20, 300, 40, 60});
}
BENCHMARK(BM_ConvertTypical)->Unit(benchmark::kMillisecond);

// About 50 MB, most of it in the counted lists.
void BM_ConvertLarge(benchmark::State& state) {
    RunConversion(state, {60000, 60000, 60000, 60000, 200000, 60000, 60000});
}
BENCHMARK(BM_ConvertLarge)->Unit(benchmark::kMillisecond);

// Uses the same counts as BM_ConvertLarge but stops after reading, so the gap between the two
// times is roughly what converting and writing cost.
void BM_ReadOnlyLarge(benchmark::State& state) {
    const auto file = MakeRandomSample0707(1, {60000, 60000, 60000, 60000, 200000, 60000, 60000});
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    for (auto _ : state) {
        old->Clear();
        ReadLayout0707(file, *old, *neu);
        benchmark::DoNotOptimize(old->GleisTab.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadOnlyLarge)->Unit(benchmark::kMillisecond);

void BM_DumpTypical(benchmark::State& state) {
    const auto file = MakeRandomSample0707(1, {200, 100, 50, 20, 300, 40, 60});
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    // Read once, outside the timing. The dump needs both objects, since it takes Tab15 from the
    // new layout, where reading puts it.
    ReadLayout0707(file, *old, *neu);
    for (auto _ : state) {
        auto text = DumpLayout0707(*old, neu->Tab15, std::nullopt);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DumpTypical)->Unit(benchmark::kMillisecond);

} // namespace
