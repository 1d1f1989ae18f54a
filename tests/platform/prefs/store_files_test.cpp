/*
 * Checks what opening a preference store does to the disk: modes of files and folders, errors for
 * files that can't serve as a store, recovery of a damaged standard store, and where stores and
 * the data root lie. The tests run on the temporary root that StoreFilesTest inherits, so "data"
 * below root() is the data root unless a test sets another. Most tests first build a sound store
 * in an inner scope, let it close, change the file or its folder, then open again. The later tests
 * also depend on one process-wide default store and data root, which have to be reset between
 * rounds.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/store_recovery.h"
#include "temp_root.h"

using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

class StoreFilesTest : public prefstest::TempRoot {};

// Overwrites bytes in place from offset at and leaves the rest of an existing file as it was. That
// lets a caller damage part of a sound store: 4096 bytes at 8192 change bytes 8192 to 12287 and
// nothing else.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Opening with in and out together fails when the file doesn't exist, so a second open with
    // out alone creates it. That mode also truncates, which is why it must not be tried first.
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(StoreFilesTest, FilesAndFoldersAreOwnerOnlyWhateverTheUmask) {
    // With an empty umask nothing is masked away, so the modes checked below are the ones the
    // store code sets by itself. Under a common umask of 022 a too generous mode could go partly
    // unnoticed.
    mode_t previous = ::umask(0);
    fs::path file = root() / "data" / "a" / "b" / "store.sqlite";
    {
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store.ok()) << store.error();
        ASSERT_TRUE(store.value()->setText("k", "v"));
        EXPECT_EQ(prefstest::modeOf(file), 0600u);
        // WAL side files exist while the store is open.
        EXPECT_EQ(prefstest::modeOf(file.string() + "-wal"), 0600u);
        EXPECT_EQ(prefstest::modeOf(file.string() + "-shm"), 0600u);
    }
    // Every level made on the way to the file is checked, not just the last one, since a plain
    // create_directories would leave all three at 0777 under this umask.
    for (const fs::path& folder : {root() / "data", root() / "data" / "a", root() / "data" / "a" / "b"}) {
        EXPECT_EQ(prefstest::modeOf(folder), 0700u) << folder;
    }
    // Called while the umask is still 0, so the container folders face the same test as the
    // store's folders. The old umask is put back before the checks, which just read modes.
    auto container = platform::containerPath("group.com.dravick.morvale");
    ::umask(previous);
    ASSERT_TRUE(container.ok()) << container.error();
    EXPECT_EQ(container.value(), root() / "data" / "containers" / "group.com.dravick.morvale");
    EXPECT_TRUE(fs::is_directory(container.value()));
    EXPECT_EQ(prefstest::modeOf(container.value()), 0700u);
    EXPECT_EQ(prefstest::modeOf(root() / "data" / "containers"), 0700u);
}

// A data root made 0755 before App (by a tool, by hand) is narrowed by whatever opens first.
TEST_F(StoreFilesTest, AWidenedDataRootIsNarrowedWhenAStoreOpens) {
    // Each opener reports just whether it succeeded and keeps no store, so one round leaves
    // nothing open for the next.
    const std::pair<const char*, std::function<bool()>> openers[] = {
        {"standard store", [] { return PreferenceStore::openStandard().ok(); }},
        {"suite", [] { return PreferenceStore::openSuite("group.com.dravick.morvale").ok(); }},
        {"container", [] { return platform::containerPath("group.com.dravick.morvale").ok(); }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        fs::remove_all(platform::dataRoot());
        fs::create_directories(platform::dataRoot());
        // The mode create_directories gives depends on the umask, so chmod sets exactly 0755 and
        // the test surely starts from a folder that needs narrowing.
        ASSERT_EQ(::chmod(platform::dataRoot().c_str(), 0755), 0);
        EXPECT_TRUE(open());
        EXPECT_EQ(prefstest::modeOf(platform::dataRoot()), 0700u);
    }
}

// Each case puts something unusable at the path and expects open itself to fail, rather than a
// later read or write. The message has to name the file and then give a reason.
TEST_F(StoreFilesTest, DamagedOrUnusableFilesGiveAnErrorAtOpen) {
    // A real store with enough rows for several pages, to damage below.
    fs::path real = root() / "real.sqlite";
    {
        auto store = PreferenceStore::open(real).value();
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(store->setText("key." + std::to_string(i), std::string(64, 'x')));
    }
    // Read after the scope above has closed the store, because SQLite moves the WAL's contents
    // into the main file when the last connection closes. Before that the file on disk could lack
    // most rows.
    std::ifstream in(real, std::ios::binary);
    std::string realBytes((std::istreambuf_iterator<char>(in)), {});
    // The 400 values alone take 25600 bytes, so more than 16384 is expected. The damage below ends
    // at byte 12288 and so falls on pages that really exist.
    ASSERT_GT(realBytes.size(), 4 * 4096u);

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& f) { writeBytes(f, std::string(8192, '\x5a')); }},
        {"short garbage", [](const fs::path& f) { writeBytes(f, "not a database at all"); }},
        {"sound header, damaged pages",
         [&](const fs::path& f) {
             // The first 4096 bytes stay sound and the next 8192 are overwritten. A check of the
             // header alone would accept this file, so open has to look at the pages behind it.
             writeBytes(f, realBytes);
             writeBytes(f, std::string(2 * 4096, '\xab'), 4096);
         }},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); }},
        {"another program's database",
         [](const fs::path& f) {
             // This is a valid SQLite file whose prefs table has just a name column, so it must be
             // refused for its schema and not for damage. Closing it first leaves no connection in
             // the way of the open under test.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the vector gives each case its own file, from case-0.sqlite on. The
        // subtraction works because c is a reference into the vector; a copy would have an
        // unrelated address.
        fs::path file = root() / (std::string("case-") + std::to_string(&c - cases.data()) + ".sqlite");
        c.make(file);
        auto store = PreferenceStore::open(file);
        ASSERT_FALSE(store.ok());
        EXPECT_NE(store.error().find("cannot open preference store " + file.string() + ": "),
                  std::string::npos)
            << store.error();
        // The text must be longer than the fixed prefix, so an error that stops after the colon
        // without a reason fails here.
        EXPECT_GT(store.error().size(), ("cannot open preference store " + file.string() + ": ").size());
    }
}

// Lists the stores that were set aside in a folder. Names with -wal or -shm are left out, so one
// store moved together with its side files counts once.
std::vector<fs::path> keptCopies(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("preferences.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            kept.push_back(entry.path());
    }
    return kept;
}

// Damages the standard store in several ways and lets defaultPreferenceStore() recover. Where
// setAside is true, one copy must be kept, an empty store must take its place and the reset must
// be reported once; otherwise the file opens in place and no copy appears. The secrets folder
// beside it must come through each case unchanged.
TEST_F(StoreFilesTest, DamagedStandardStoreIsKeptAsideAndReplacedSecretsUntouched) {
    const fs::path file = root() / "data" / "preferences.sqlite";
    struct Case {
        const char* name;
        std::function<void(const std::string& sound)> damage;
        bool setAside;  // an empty file or a garbage WAL still opens as a store
    };
    const std::vector<Case> cases = {
        {"truncated to nothing", [&](const std::string&) { fs::resize_file(file, 0); }, false},
        {"truncated to half", [&](const std::string& sound) { fs::resize_file(file, sound.size() / 2); },
         true},
        {"garbage header", [&](const std::string&) { writeBytes(file, std::string(100, '\x5a')); }, true},
        {"bad page", [&](const std::string&) { writeBytes(file, std::string(4096, '\xab'), 2 * 4096); },
         true},
        {"garbage WAL",
         [&](const std::string&) { writeBytes(file.string() + "-wal", std::string(9000, '\x33')); }, false},
        {"a folder in its place",
         [&](const std::string&) {
             // The file has to go first, since a folder can't be created where a file stands. The
             // inner folder makes it non-empty, so a plain remove couldn't clear it out of the
             // way.
             fs::remove(file);
             fs::create_directories(file / "inside");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root() / "data");
        // Drops the store that the previous round left as the default. Without this,
        // defaultPreferenceStore() would hand back that open store and never look at the newly
        // damaged file.
        platform::setDefaultPreferenceStore(nullptr);
        // The folder must exist before the token is written, because a file stream doesn't create
        // folders.
        ASSERT_TRUE(platform::makePrivateFolder(root() / "data" / "secrets"));
        writeBytes(root() / "data" / "secrets" / "auth_token", "tok-kept");
        {
            // Opened directly rather than as the default store, and closed at the end of the
            // scope, so the damage hits a complete file that no connection holds.
            auto store = PreferenceStore::openStandard().value();
            for (int i = 0; i < 400; ++i)
                ASSERT_TRUE(store->setText("key." + std::to_string(i), std::string(64, 'x')));
        }
        std::ifstream in(file, std::ios::binary);
        const std::string sound((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(sound.size(), 4 * 4096u);
        c.damage(sound);

        // Capture starts before the store is opened, since the message about the kept copy is
        // logged during that call.
        base::LogCapture log;
        auto reopened = platform::defaultPreferenceStore();
        ASSERT_TRUE(reopened.ok()) << reopened.error();
        EXPECT_TRUE(reopened.value()->setText("after", "written"));
        EXPECT_EQ(reopened.value()->getText("after"), "written");
        const auto kept = keptCopies(root() / "data");
        if (c.setAside) {
            ASSERT_EQ(kept.size(), 1u);
            // The 400 old keys are gone and just the one written after recovery is there, so the
            // replacement started empty and took nothing over from the damaged file.
            EXPECT_EQ(reopened.value()->keys().value(), std::vector<std::string>{"after"});
            EXPECT_TRUE(log.contains("kept it as " + kept[0].filename().string()));
            EXPECT_TRUE(platform::takeStandardStoreReset());
        } else {
            EXPECT_TRUE(kept.empty());
        }
        // For set-aside cases this is the second call, and the first one must have cleared the
        // flag. For the others it is the first call and shows that no reset was recorded.
        EXPECT_FALSE(platform::takeStandardStoreReset());  // told once
        std::ifstream token(root() / "data" / "secrets" / "auth_token");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(token)), {}), "tok-kept");
    }
}

TEST_F(StoreFilesTest, UnusableButSoundStandardStoreIsNotSetAside) {
    // Read-only: nothing wrong with the contents, so nothing is moved.
    { ASSERT_TRUE(PreferenceStore::openStandard().value()->setText("k", "v")); }
    const fs::path file = root() / "data" / "preferences.sqlite";
    // Mode 0400 lets the owner read the contents but not write them, so the open fails for lack of
    // rights while the data stays intact.
    fs::permissions(file, fs::perms::owner_read);
    // A process with root's rights can write the file despite its mode, so the failure this test
    // needs would not occur.
    if (::access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights over every file";
    EXPECT_FALSE(PreferenceStore::openStandard().ok());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(keptCopies(root() / "data").empty());
    EXPECT_FALSE(platform::takeStandardStoreReset());
}

TEST_F(StoreFilesTest, SuitesLiveUnderTheDataRootByName) {
    {
        auto suite = PreferenceStore::openSuite("group.com.dravick.morvale");
        ASSERT_TRUE(suite.ok()) << suite.error();
        EXPECT_EQ(suite.value()->file(), root() / "data" / "suites" / "group.com.dravick.morvale.sqlite");
        ASSERT_TRUE(suite.value()->setText("com.dravick.morvale.status", "STARTED"));
    }
    // The first handle went out of scope above, so the value read here comes from the file and not
    // from an object still in memory.
    auto again = PreferenceStore::openSuite("group.com.dravick.morvale").value();
    EXPECT_EQ(again->getText("com.dravick.morvale.status"), "STARTED");
    // Suites and the standard store are separate files.
    auto standard = PreferenceStore::openStandard().value();
    EXPECT_FALSE(standard->contains("com.dravick.morvale.status"));

    // Suite names and container names follow the same rule: empty names, path separators, a
    // leading dot and spaces are refused. A name therefore can't steer the path out of its own
    // folder.
    for (const char* bad : {"", "../escape", "a/b", ".hidden", "name with space"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PreferenceStore::openSuite(bad).ok());
        EXPECT_FALSE(platform::containerPath(bad).ok());
    }
    EXPECT_FALSE(fs::exists(root() / "escape.sqlite"));
}

TEST_F(StoreFilesTest, DefaultRootFollowsXdgDataHomeThenHome) {
    // Clears the root that SetUp installed, because an explicit root takes precedence and the
    // environment would not be consulted.
    platform::setDataRoot({});
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into strings before the first setenv, since a pointer from getenv may no longer be
    // valid once the environment changes.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(platform::dataRoot(), fs::path("/xdg/data/Kestrune"));
    // A relative XDG_DATA_HOME is passed over as if it were unset, so the path is built from HOME
    // and .local/share instead.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(platform::dataRoot(), fs::path("/home/someone/.local/share/Kestrune"));

    platform::setDataRoot("/elsewhere");
    EXPECT_EQ(platform::dataRoot(), fs::path("/elsewhere"));

    // Unset and empty are different states, so a variable that was missing before is removed again
    // instead of being set to an empty string.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(StoreFilesTest, DefaultStoreIsSharedAndReplaceable) {
    auto first = platform::defaultPreferenceStore();
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first.value()->file(), root() / "data" / "preferences.sqlite");
    // Compares the pointers: the second call must return the very same store object, not another
    // connection to the same file.
    EXPECT_EQ(platform::defaultPreferenceStore().value(), first.value());
    ASSERT_TRUE(first.value()->setBoolean("com.dravick.kestrune.sysex.activatedOnce", true));

    auto replacement = PreferenceStore::open(root() / "replacement.sqlite").value();
    platform::setDefaultPreferenceStore(replacement);
    EXPECT_EQ(platform::defaultPreferenceStore().value(), replacement);

    // Reset: the next call opens the standard store of the current root again.
    platform::setDefaultPreferenceStore(nullptr);
    // The flag was written through the first store and the replacement never had it, so finding it
    // below shows that the standard file was opened.
    auto reopened = platform::defaultPreferenceStore().value();
    EXPECT_NE(reopened, replacement);
    EXPECT_EQ(reopened->getBoolean("com.dravick.kestrune.sysex.activatedOnce"), true);
}

TEST_F(StoreFilesTest, DefaultStoreReportsAFailedOpenAndRetries) {
    // A plain file stands where the folder should be, so the data root can't be created and the
    // open fails before there is a store to recover.
    std::ofstream(root() / "data") << "a file where the data root belongs";
    auto failed = platform::defaultPreferenceStore();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find(root() / "data"), std::string::npos) << failed.error();
    fs::remove(root() / "data");
    // The failed result must not be remembered: once the obstacle is gone, the next call tries
    // again and succeeds.
    EXPECT_TRUE(platform::defaultPreferenceStore().ok());
}

}  // namespace
