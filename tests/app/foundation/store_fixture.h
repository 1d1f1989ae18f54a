#pragma once
// A fresh preference store in a temporary folder, installed as the process's
// store for the life of the test, with virtual time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/wait.h"

namespace foundationtest {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir_.path().toStdString()) / "prefs.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        platform::setDefaultPreferenceStore(prefs);
    }
    void TearDown() override { platform::setDefaultPreferenceStore(nullptr); }

    testsupport::VirtualTime time;
    std::shared_ptr<platform::PreferenceStore> prefs;

private:
    QTemporaryDir dir_;
};

}  // namespace foundationtest
