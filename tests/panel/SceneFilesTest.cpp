#include "layout/LayoutFile.h"
#include "layout/zoltAllg.h"
#include "panel/Panel.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>

namespace zolt::test {
namespace {

// Files held in memory; every other operation fails, as a scene only reads.
class MemoryFiles : public vcl::FileServices {
public:
    std::map<std::string, std::vector<std::byte>> files;
    std::vector<std::string> read;

    vcl::FileStatus ReadWholeFile(const std::string& path, std::vector<std::byte>& bytes) override {
        read.push_back(path);
        const auto it = files.find(path);
        if (it == files.end())
            return vcl::FileStatus::Failure(ENOENT, path);
        bytes = it->second;
        return vcl::FileStatus::Success();
    }
    vcl::FileStatus RenameNoReplace(const std::string&, const std::string&) override {
        return No();
    }
    vcl::FileStatus RenameReplace(const std::string&, const std::string&) override { return No(); }
    vcl::FileStatus CreateTempFile(const std::string&, const std::string&, std::string&,
                                   vcl::FileHandle&) override {
        return No();
    }
    vcl::FileStatus MatchMode(vcl::FileHandle, const std::string&) override { return No(); }
    vcl::FileStatus WriteAll(vcl::FileHandle, std::span<const std::byte>) override { return No(); }
    vcl::FileStatus Sync(vcl::FileHandle) override { return No(); }
    vcl::FileStatus Close(vcl::FileHandle) override { return No(); }
    vcl::FileStatus SyncFolder(const std::string&) override { return No(); }
    vcl::FileStatus Remove(const std::string&) override { return No(); }
    bool Exists(const std::string& path) override { return files.contains(path); }

private:
    static vcl::FileStatus No() { return vcl::FileStatus::Failure(EROFS, "read-only"); }
};

std::vector<std::byte> Bytes(const std::string& text) {
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

TEST(SceneFilesTest, SceneAndLayoutAreReadThroughTheFileServices) {
    MemoryFiles files;
    auto tables = std::make_unique<TzoltAllg>();
    tables->GleisTab.resize(1);
    tables->GleisTab[0].Melder = 77;
    files.files["anlage/scene.json"] =
        Bytes(R"({"layout": "data.dat", "elements": [{"class": "TGleis"}]})");
    files.files["anlage/data.dat"] = WriteLayout1009(*tables);

    const Scene scene = LoadScene("anlage/scene.json", files);
    const auto panel = BuildPanel(scene, StandardElements(), files);
    EXPECT_EQ(files.read, (std::vector<std::string>{"anlage/scene.json", "anlage/data.dat"}));
    EXPECT_EQ(panel->HostWindow().Tables().GleisTab.at(0).Melder, 77);
    ASSERT_EQ(panel->Elements().size(), 1u);
}

TEST(SceneFilesTest, UnreadableFilesAreSceneErrors) {
    MemoryFiles files;
    files.files["scene.json"] = Bytes(R"({"layout": "gone.dat"})");
    EXPECT_THROW(LoadScene("other.json", files), SceneError);
    const Scene scene = LoadScene("scene.json", files);
    try {
        BuildPanel(scene, StandardElements(), files);
        ADD_FAILURE() << "a missing layout was taken";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scene.json: layout: cannot open gone.dat");
    }
}

} // namespace
} // namespace zolt::test
