// zolt-layout on a real FAT file system, mounted through FUSE (fusefat): no hard links, no
// nameless files, and renameat2 without RENAME_NOREPLACE. The layouts of many users live on
// such USB sticks and memory cards.

#include "ProcessSupport.h"
#include "TestSupport.h"

#include <zolt/layout/Sample.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs the layout program as a child process on a small FAT image and compares the files it leaves
// with bytes computed in memory. The test asks the shell for the tools it needs, mounts an image
// inside a TempFolder and skips if either step fails. The mount is declared after its folder, so
// it is unmounted before the folder is destroyed. Later steps build on earlier ones: convert needs
// the file that sample wrote, and the final listing counts on both conversions.
bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A FAT image mounted for the test's lifetime.
class FatMount {
public:
    explicit FatMount(const apptest::TempFolder& work)
        : image_(work.File("fat.img")), mount_(work.File("mnt")) {
        fs::create_directory(mount_);
        // The size is given in blocks of 1024 bytes, so 8192 makes an image of 8 MiB. If this
        // fails, mounted_ stays false and nothing is mounted or unmounted.
        if (std::system(("mkfs.vfat -C " + image_ + " 8192 >/dev/null 2>&1").c_str()) != 0) {
            return;
        }
        mounted_ =
            std::system(("fusefat -o rw+ " + image_ + " " + mount_ + " 2>/dev/null").c_str()) == 0;
    }
    ~FatMount() {
        if (mounted_) {
            std::system(("fusermount -u " + mount_).c_str());
        }
    }
    // A copy would unmount the same folder a second time in its destructor.
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool Mounted() const { return mounted_; }
    std::string File(const std::string& name) const { return mount_ + "/" + name; }

private:
    std::string image_;
    std::string mount_;
    bool mounted_ = false;
};

// Puts the program's path before `args` as argv[0]. Callers read `first` as the exit status and
// `second` as the text to show when a check fails.
std::pair<int, std::string> Layout(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZOLT_LAYOUT_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    apptest::Child child = apptest::StartProgram(argv);
    return apptest::Finish(child);
}

TEST(FatFileSystem, SampleCheckAndConvertWorkAndNeverReplaceABackup) {
    if (!fs::exists("/dev/fuse") || !Have("fusefat") || !Have("mkfs.vfat") || !Have("fusermount")) {
        GTEST_SKIP() << "kein FAT-Test: /dev/fuse, fusefat, mkfs.vfat (dosfstools) oder "
                        "fusermount fehlt";
    }
    const apptest::TempFolder work;
    const FatMount fat(work);
    if (!fat.Mounted()) {
        GTEST_SKIP() << "kein FAT-Test: fusefat kann das Abbild hier nicht einhängen";
    }
    const std::string path = fat.File("bahnhof.dat");

    const auto sample = Layout({"sample", path, "--random", "--counts", "2,2,2,2,4,2,2"});
    ASSERT_EQ(sample.first, 0) << sample.second;
    const std::vector<std::byte> original = apptest::ReadBytes(path);
    // The command line gives no seed, so this holds only while the program's default seed is the 1
    // used here.
    EXPECT_EQ(original, zolt::MakeRandomSample0707(1, {2, 2, 2, 2, 4, 2, 2}));

    const auto check = Layout({"check", path});
    EXPECT_EQ(check.first, 0) << check.second;
    EXPECT_NE(check.second.find("umsetzbar: ja"), std::string::npos) << check.second;

    const auto convert = Layout({"convert", path});
    EXPECT_EQ(convert.first, 0) << convert.second;
    EXPECT_EQ(apptest::ReadBytes(fat.File("bahnhof.old")), original);
    EXPECT_EQ(apptest::ReadBytes(path), apptest::ConvertInMemory(original));

    // A second file whose backup name is taken: refused, both files as they were.
    const auto other = Layout({"sample", fat.File("zweite.dat")});
    ASSERT_EQ(other.first, 0) << other.second;
    // Two bytes that no sample consists of, so a replaced backup would show in the comparison
    // below.
    apptest::WriteBytes(fat.File("zweite.old"), {std::byte{1}, std::byte{2}});
    const std::vector<std::byte> second = apptest::ReadBytes(fat.File("zweite.dat"));
    const auto refused = Layout({"convert", fat.File("zweite.dat")});
    EXPECT_EQ(refused.first, 1) << refused.second;
    EXPECT_EQ(apptest::ReadBytes(fat.File("zweite.dat")), second);
    EXPECT_EQ(apptest::ReadBytes(fat.File("zweite.old")),
              (std::vector{std::byte{1}, std::byte{2}}));

    // Nothing else is left in the folder: no temporary file, no reservation.
    std::vector<std::string> names;
    // File("") is the mount folder with a slash at its end, so this lists the root of the FAT file
    // system.
    for (const auto& entry : fs::directory_iterator(fat.File(""))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"bahnhof.dat", "bahnhof.old", "zweite.dat", "zweite.old"}));
}

} // namespace
