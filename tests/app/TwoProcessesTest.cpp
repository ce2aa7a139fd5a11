// Two zolt-layout processes convert the same file at once, 200 times, on a file system in
// memory. One of each pair is held for a moment before it takes the lock (strace delays its
// flock call), so that the other often converts the file between its opening and its lock.
// Nothing is ever lost: the backup holds the old bytes and the name the converted file.

#include "ProcessSupport.h"
#include "TestSupport.h"

#include <zolt/layout/Sample.h>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int kPairs = 200;

bool HaveStrace() {
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

TEST(TwoProcesses, PairsOfRunsOnOneFileNeverLoseTheOldBytes) {
    const bool strace = HaveStrace();
    if (!strace) {
        std::cerr << "strace fehlt: die Paare laufen ohne Verzögerung der Sperre\n";
    }
    const std::vector<std::byte> original = zolt::MakeRandomSample0707(3, {2, 2, 2, 2, 4, 2, 2});
    const apptest::TempFolder folder(apptest::MemoryFolder());
    const std::string path = folder.File("a.dat");
    const std::map<std::string, std::vector<std::byte>> done{
        {"a.dat", apptest::ConvertInMemory(original)}, {"a.old", original}};
    int raced = 0;

    for (int pair = 0; pair < kPairs; ++pair) {
        std::filesystem::remove(folder.File("a.old"));
        apptest::WriteBytes(path, original);
        // The held run starts first; the other follows after 0 to 16 ms, mostly while the
        // first waits before its lock.
        std::vector<std::string> held = {ZOLT_LAYOUT_PROGRAM, "convert", path};
        if (strace) {
            held.insert(held.begin(), {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                       "trace=flock", "-e", "inject=flock:delay_enter=30000"});
            // LeakSanitizer cannot work under ptrace; the sanitizer build checks leaks in
            // every other run of the program.
            const char* options = std::getenv("ASAN_OPTIONS");
            held.insert(held.begin(),
                        {"env", "ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") +
                                    ":detect_leaks=0"});
        }
        apptest::Child first = apptest::StartProgram(held);
        std::this_thread::sleep_for(std::chrono::milliseconds(pair % 5 * 4));
        apptest::Child second = apptest::StartProgram({ZOLT_LAYOUT_PROGRAM, "convert", path});
        const auto [secondCode, secondText] = apptest::Finish(second);
        const auto [firstCode, firstText] = apptest::Finish(first);

        SCOPED_TRACE("pair " + std::to_string(pair) + "\nheld: " + firstText +
                     "\nother: " + secondText);
        ASSERT_EQ(folder.Contents(), done);
        EXPECT_EQ(std::min(firstCode, secondCode), 0) << "one converts";
        EXPECT_EQ(std::max(firstCode, secondCode), 1) << "the other refuses";
        EXPECT_EQ((firstText + secondText).find("Überbleibsel"), std::string::npos);
        raced += firstCode == 1 && firstText.find("schon umgesetzt") != std::string::npos;
    }
    // How often the held run found the file converted under its feet: the case that lost
    // data before its name was compared after the lock.
    std::cerr << raced << " of " << kPairs << " held runs found the file converted by the other\n";
}

} // namespace
