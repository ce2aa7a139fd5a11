/*
 * Gives the panel's command-line tests a scratch folder and a way to run the tool in process.
 * Scenes are written into the folder, the arguments go to RunPanelCli, and its output and errors
 * land in two string streams that a test reads afterwards. The folder is named after the running
 * test, so that tests with different names don't share files.
 */
#pragma once

#include <zolt/panel/Json.h>
#include <zolt/panel/qt/Cli.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace zolt::test {

// A scratch folder per test, removed afterwards.
class PanelCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // A parameterised test has a slash in its name, such as Suite_Name/0; turned into
        // Suite_Name_0 it stays one folder below the temporary directory.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dir_ = std::filesystem::temp_directory_path() / ("zolt_panel_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& file) const { return (dir_ / file).string(); }

    std::string WriteFile(const std::string& file, const std::string& text) const {
        std::ofstream(Path(file), std::ios::binary) << text;
        return Path(file);
    }

    std::string WriteScene(const Json& scene) const {
        return WriteFile("scene.json", scene.dump());
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int Run(const std::vector<std::string>& args) {
        // Emptied first, so that the streams hold the output of the latest run alone.
        out_.str({});
        err_.str({});
        return RunPanelCli(args, out_, err_);
    }

    // Runs `script` on the scene and returns the printed state.
    Json Script(const Json& scene) {
        const int code = Run({"script", WriteScene(scene)});
        EXPECT_EQ(code, 0) << err_.str();
        return code == 0 ? Json::parse(out_.str()) : Json();
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

} // namespace zolt::test
