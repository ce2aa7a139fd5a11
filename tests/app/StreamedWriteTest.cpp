// The conversion run writes the new file from the tables piece by piece. Its files must be
// byte for byte those that the earlier whole-file writer produced: the hashes below were
// taken from that writer's output for the example layout and for sampled files of about
// 2, 20 and 50 MB.

#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/Sample.h>

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::uint64_t Fnv1a64(const std::vector<std::byte>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::byte b : bytes) {
        hash ^= std::to_integer<std::uint64_t>(b);
        hash *= 0x100000001b3u;
    }
    return hash;
}

struct Reference {
    const char* Name;
    std::uint64_t Seed;
    zolt::ElementCounts Counts;
    std::uint64_t Size;
    std::uint64_t Hash;
};

const Reference kReferences[] = {
    {"Bahnhof (the example)", 1, {4, 3, 2, 2, 6, 3, 4}, 225596, 0x8e51a0a7cbdca8f7u},
    {"2 MB", 2, {2000, 2000, 2000, 2000, 7000, 2000, 2000}, 2031139, 0xf5f7ecb70a88c331u},
    {"20 MB", 20, {24000, 24000, 24000, 24000, 80000, 24000, 24000}, 21735139, 0x02ed2fe7eca39beau},
    {"50 MB",
     50,
     {60000, 60000, 60000, 60000, 200000, 60000, 60000},
     54003139,
     0xb51d724c856ac9a9u},
};

TEST(StreamedWrite, FilesAreByteIdenticalToThoseOfTheWholeFileWriter) {
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    for (const Reference& reference : kReferences) {
        SCOPED_TRACE(reference.Name);
        apptest::TempFolder folder;
        const std::string path = folder.File("Anlage.dat");
        apptest::WriteBytes(path, zolt::MakeRandomSample0707(reference.Seed, reference.Counts));
        const auto outcome = zolt::RunConversion(path, vcl::SystemFiles(), *old, *neu);
        ASSERT_EQ(outcome.Result, zolt::RunResult::Converted) << outcome.FullText();
        const auto written = apptest::ReadBytes(path);
        EXPECT_EQ(written.size(), reference.Size);
        EXPECT_EQ(Fnv1a64(written), reference.Hash);
    }
}

} // namespace
