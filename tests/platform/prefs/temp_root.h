/*
 * Points the process-wide data root at a "data" folder inside a unique temporary directory, and
 * undoes that before deleting the directory.
 */
#pragma once
// A fresh temporary data root per test, removed afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"

namespace prefstest {

class TempRoot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        platform::setDataRoot(root_ / "data");
    }
    void TearDown() override {
        platform::setDefaultPreferenceStore(nullptr);
        platform::setDataRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    // Lies above 07777, so a missing file can't match an expected mode.
    if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
    return info.st_mode & 07777;
}

}  // namespace prefstest
