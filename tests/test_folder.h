#pragma once
// A folder of files of one test, removed with it.  Named by the process and
// the test, so that a suite and its shuffled run going at the same time
// keep apart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class Test_Folder {
public:
    // Made while a test runs (as a member of its fixture): `prefix` names the suite.
    explicit Test_Folder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Test_Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Test_Folder(const Test_Folder&) = delete;
    Test_Folder& operator=(const Test_Folder&) = delete;

    std::filesystem::path Path(const std::string& name) const { return path_ / name; }

    // Writes `text` to the file `name` of the folder; its path.
    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = Path(name).string();
        std::ofstream(path) << text;
        return path;
    }

private:
    std::filesystem::path path_;
};
