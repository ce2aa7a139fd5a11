// A whole conversion run on real files (read, check, backup, convert, write, fsync, rename),
// against writing the same number of bytes the same safe way, which is the floor of a run.

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/Sample.h>
#include <zolt/platform/SafeFileWriter.h>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const zolt::ElementCounts kTypical{200, 100, 50, 20, 300, 40, 60};
const zolt::ElementCounts kLarge{60000, 60000, 60000, 60000, 200000, 60000, 60000};

// Working folder of one benchmark, removed with the object. The process id keeps simultaneous runs
// apart, and clearing first drops what a killed process with the same id may have left.
struct Folder {
    Folder() : Path(fs::temp_directory_path() / ("zolt-bench-app-" + std::to_string(::getpid()))) {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Folder() { fs::remove_all(Path); }
    fs::path Path;
};

zolt::ElementCounts CountsFor(const benchmark::State& state) {
    return state.range(0) == 0 ? kTypical : kLarge;
}

// Writes through the safe writer, replacing a file already there. Any result but Done throws, so a
// failed write can't pass as a fast one.
void PutFile(vcl::FileServices& files, const std::string& path,
             const std::vector<std::byte>& bytes) {
    if (vcl::WriteWholeFile(files, path, bytes, vcl::SafeFileWriter::Existing::Replace).Result !=
        vcl::SwapResult::Done) {
        throw std::runtime_error("cannot write " + path);
    }
}

void BM_ConversionRun(benchmark::State& state) {
    Folder folder;
    vcl::FileServices& files = vcl::SystemFiles();
    const auto original = zolt::MakeRandomSample0707(1, CountsFor(state));
    const std::string path = (folder.Path / "Bahnhof.dat").string();
    // Made once outside the loop, so the timing leaves out building the two layout objects; each
    // run gets them as the run before left them.
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    for (auto _ : state) {
        // A run leaves the converted file under the original name and its backup beside it. Each
        // round therefore removes the backup and puts the unconverted bytes back, with the clock
        // stopped so that this extra write isn't counted.
        state.PauseTiming();
        fs::remove(folder.Path / "Bahnhof.old");
        PutFile(files, path, original);
        state.ResumeTiming();
        auto outcome = zolt::RunConversion(path, files, *old, *neu);
        if (outcome.Result != zolt::RunResult::Converted) {
            state.SkipWithError(outcome.Message.c_str());
        }
    }
    // Counts the input's bytes once per round, not the bytes written, so the rate reads as layout
    // data converted per second.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(original.size()));
}

void BM_SafeWriteOfTheSameSize(benchmark::State& state) {
    Folder folder;
    vcl::FileServices& files = vcl::SystemFiles();
    const auto bytes = zolt::MakeRandomSample0707(1, CountsFor(state));
    const std::string path = (folder.Path / "Kopie.dat").string();
    for (auto _ : state) {
        // The first round creates the file and later ones replace it. Nothing is paused here,
        // since the write is itself what is measured.
        PutFile(files, path, bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Argument 0: a typical layout (about 0.3 MB); 1: about 50 MB.
BENCHMARK(BM_ConversionRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeWriteOfTheSameSize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
