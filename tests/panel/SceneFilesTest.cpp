/*
 * Checks that a scene and the layout it names are read through the file services passed in, and
 * what happens when either cannot be opened. RecordingFiles notes the paths while the real files
 * are read from a temporary folder. LoadScene opens only the scene and BuildPanel opens the
 * layout, so both calls need the services object.
 */
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/platform/PosixFiles.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zolt::test {
namespace {

namespace fs = std::filesystem;

// The system's files, noting every file opened for reading.
class RecordingFiles : public vcl::PosixFileServices {
public:
    std::vector<std::string> opened;

    vcl::FileStatus OpenForReading(const std::string& path, vcl::FileHandle& handle,
                                   vcl::FileInfo& info) override {
        // Noted before the attempt, so a path that fails to open is in the list too.
        opened.push_back(path);
        return PosixFileServices::OpenForReading(path, handle, info);
    }
};

class SceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("zolt-scene-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& content) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(SceneFilesTest, SceneAndLayoutAreReadThroughTheFileServices) {
    auto tables = std::make_unique<TzoltAllg>();
    tables->GleisTab.resize(1);
    // A distinctive value, so that finding it in the panel's tables shows the layout was read.
    tables->GleisTab[0].Melder = 77;
    const std::vector<std::byte> layout = WriteLayout1009(*tables);
    Put("data.dat", std::string(reinterpret_cast<const char*>(layout.data()), layout.size()));
    const std::string scenePath =
        Put("scene.json", R"({"layout": "data.dat", "elements": [{"class": "TGleis"}]})");

    RecordingFiles files;
    const Scene scene = LoadScene(scenePath, files);
    const auto panel = BuildPanel(scene, StandardElements(), files);
    // The exact list shows that each file is opened once, scene first, and that the layout name is
    // resolved against the scene's folder.
    EXPECT_EQ(files.opened, (std::vector<std::string>{scenePath, (dir_ / "data.dat").string()}));
    EXPECT_EQ(panel->HostWindow().Tables().GleisTab.at(0).Melder, 77);
    ASSERT_EQ(panel->Elements().size(), 1u);
}

TEST_F(SceneFilesTest, UnreadableFilesAreSceneErrors) {
    const std::string scenePath = Put("scene.json", R"({"layout": "gone.dat"})");
    RecordingFiles files;
    EXPECT_THROW(LoadScene((dir_ / "other.json").string(), files), SceneError);
    // Loading succeeds although the layout is missing; the error comes from BuildPanel, prefixed
    // with the scene path and the key.
    const Scene scene = LoadScene(scenePath, files);
    try {
        BuildPanel(scene, StandardElements(), files);
        ADD_FAILURE() << "a missing layout was taken";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), scenePath + ": layout: Kann " +
                                             (dir_ / "gone.dat").string() +
                                             " nicht öffnen: Datei oder Ordner nicht gefunden");
    }
}

} // namespace
} // namespace zolt::test
