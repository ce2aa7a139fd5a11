// zolt-layout convert against its floor (convert_floor: read, write as many bytes safely,
// backup, rename, flush), measured in the same run, for files of about 0.2, 2, 20 and 50 MB.
// Each round runs them on a freshly written copy after a sync, in turns; the table shows
// medians of CPU time (user + system, as task-clock counts it), wall time and peak memory of
// each, and each of ours as a ratio to the floor's. The floor's CPU time is also given with
// huge pages for its buffer, as the converter takes them for its large tables.
//
// Usage: bench_convert_vs_floor [--tool PATH] [--floor PATH] [--folder DIR] [--quick]
// (defaults: zolt-layout and convert_floor beside this program, the system's temp folder).

#include <zolt/layout/Sample.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* Label;
    zolt::ElementCounts Counts;
    int Rounds;
};

const Sample kSamples[] = {
    {"0.2 MB", {4, 3, 2, 2, 6, 3, 4}, 31},
    {"2 MB", {2000, 2000, 2000, 2000, 7000, 2000, 2000}, 21},
    {"20 MB", {24000, 24000, 24000, 24000, 80000, 24000, 24000}, 11},
    {"50 MB", {60000, 60000, 60000, 60000, 200000, 60000, 60000}, 9},
};

struct Measure {
    double CpuMs = 0;
    double WallMs = 0;
    double PeakMB = 0;
};

// Runs `program convert? file` to its end and measures it.
Measure RunOnce(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    std::vector<std::string> args = command;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command[0] + " failed");
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    Measure m;
    m.CpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    m.WallMs = std::chrono::duration<double, std::milli>(end - start).count();
    m.PeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return m;
}

void Prepare(const fs::path& file, const std::vector<std::byte>& bytes) {
    fs::remove(file);
    fs::remove(fs::path(file).replace_extension(".old"));
    fs::remove(file.string() + ".old");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Each run starts with nothing of the copy waiting to be written.
    ::sync();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    std::string tool = (self / "zolt-layout").string();
    std::string floor = (self / "convert_floor").string();
    fs::path base = fs::temp_directory_path();
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tool" && i + 1 < argc) {
            tool = argv[++i];
        } else if (arg == "--floor" && i + 1 < argc) {
            floor = argv[++i];
        } else if (arg == "--folder" && i + 1 < argc) {
            base = argv[++i];
        } else if (arg == "--quick") {
            quick = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--tool PATH] [--floor PATH] [--folder DIR] [--quick]\n",
                         argv[0]);
            return 2;
        }
    }
    const fs::path folder = base / ("zolt-convert-vs-floor-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "Anlage.dat";

    std::printf("| file | CPU ours / floor | ratio | floor with huge pages | ratio | wall ours / "
                "floor | ratio | peak memory ours / floor | ratio | ours / file size |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Sample& sample : kSamples) {
        const auto bytes = zolt::MakeRandomSample0707(1, sample.Counts);
        const double sizeMB = static_cast<double>(bytes.size()) / 1048576.0;
        const std::vector<std::string> commands[] = {
            {tool, "convert", file.string()},
            {floor, file.string()},
            {floor, "--huge-pages", file.string()},
        };
        constexpr int kPrograms = 3;
        std::vector<double> cpu[kPrograms], wall[kPrograms], peak[kPrograms];
        const int rounds = quick ? 3 : sample.Rounds;
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < kPrograms; ++turn) {
                const int which = (round + turn) % kPrograms;
                Prepare(file, bytes);
                const Measure m = RunOnce(commands[which]);
                cpu[which].push_back(m.CpuMs);
                wall[which].push_back(m.WallMs);
                peak[which].push_back(m.PeakMB);
            }
        }
        const double c0 = Median(cpu[0]), c1 = Median(cpu[1]), c2 = Median(cpu[2]);
        const double w0 = Median(wall[0]), w1 = Median(wall[1]);
        const double p0 = Median(peak[0]), p1 = Median(peak[1]);
        std::printf("| %s (%.2f MB) | %.1f / %.1f ms | %.2f× | %.1f ms | %.2f× | %.1f / %.1f ms | "
                    "%.2f× | %.1f / %.1f MB | %.2f× | %.2f× |\n",
                    sample.Label, sizeMB, c0, c1, c0 / c1, c2, c0 / c2, w0, w1, w0 / w1, p0, p1,
                    p0 / p1, p0 / sizeMB);
        std::fflush(stdout);
    }
    fs::remove_all(folder);
    return 0;
}
