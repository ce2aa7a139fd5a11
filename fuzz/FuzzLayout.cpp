// The layout reader and a whole conversion run of a file held in memory, through the same
// file services a run on disk uses. Properties: a file the reader of 07.08.11 accepts converts,
// and the new file is accepted by the reader of 10.09.11 with the same counts; the old bytes
// stay under the backup name; a file of 10.09.11 the reader accepts is written back as it was.

#include "Check.h"
#include "MemoryFiles.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/LayoutFile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace zolt;

// memcmp rather than a loop over bytes: the loop would be instrumented for the fuzzer's
// comparison tracing, which made it the most of each run's time.
bool SameBytes(std::span<const std::byte> a, std::span<const std::byte> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

struct Modules {
    std::unique_ptr<TzoltAllg0> Old = std::make_unique<TzoltAllg0>();
    std::unique_ptr<TzoltAllg> New = std::make_unique<TzoltAllg>();
};

// What the reader of 07.08.11 makes of the file on its own; nullopt when it refuses it.
std::optional<ElementCounts> Read0707(std::span<const std::byte> file, Modules& m) {
    if (!HasHeader0707(file)) {
        return std::nullopt;
    }
    try {
        m.New->Clear();
        m.Old->Clear();
        return ReadLayout0707(file, *m.Old, *m.New);
    } catch (const LayoutFormatError&) {
        return std::nullopt;
    }
}

void Check1009(std::span<const std::byte> file, Modules& m) {
    if (!HasHeader1009(file)) {
        return;
    }
    ElementCounts counts;
    try {
        m.New->Clear();
        counts = ReadLayout1009(file, *m.New);
    } catch (const LayoutFormatError&) {
        return;
    }
    const std::vector<std::byte> written = WriteLayout1009(*m.New);
    ZOLT_FUZZ_CHECK(written.size() == FileSize1009(counts) && written.size() <= file.size() &&
                        SameBytes(written, file.first(written.size())),
                    "a file of 10.09.11 is written back as it was read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Modules direct;
    static Modules run;
    static fuzz::MemoryFiles files;

    const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
    const std::optional<ElementCounts> accepted = Read0707(input, direct);
    Check1009(input, direct);

    files.Reset("anlage.dat", std::vector<std::byte>(input.begin(), input.end()));
    const ConversionOutcome outcome = RunConversion(
        std::string(fuzz::MemoryFiles::kFolder) + "/anlage.dat", files, *run.Old, *run.New);
    ZOLT_FUZZ_CHECK(accepted.has_value() == (outcome.Result == RunResult::Converted),
                    "a run converts exactly the files the reader of 07.08.11 accepts");
    if (!accepted) {
        const std::vector<std::byte>* unchanged = files.Bytes("/m/anlage.dat");
        ZOLT_FUZZ_CHECK(unchanged && SameBytes(*unchanged, input),
                        "a file that is not converted keeps its bytes");
        return 0;
    }
    ZOLT_FUZZ_CHECK(outcome.Counts == *accepted, "a run reads the counts the reader reads");
    const std::vector<std::byte>* backup = files.Bytes("/m/anlage.old");
    ZOLT_FUZZ_CHECK(backup && SameBytes(*backup, input), "the backup holds the old bytes");
    const std::vector<std::byte>* converted = files.Bytes("/m/anlage.dat");
    ZOLT_FUZZ_CHECK(converted != nullptr, "the converted file has the name");
    ZOLT_FUZZ_CHECK(HasHeader1009(*converted), "the converted file has the new header");
    try {
        direct.New->Clear();
        ZOLT_FUZZ_CHECK(ReadLayout1009(*converted, *direct.New) == *accepted,
                        "the converted file holds the counts of the old one");
    } catch (const LayoutFormatError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ZOLT_FUZZ_CHECK(false, "the reader of 10.09.11 accepts the converted file");
    }
    return 0;
}
