// The secret store: owner-only files for the bearer token, and the move of a
// token that an older build left in the clear preference store.
#include "platform/prefs/secret_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/secret_store_fake.h"
#include "platform/prefs/secret_store_file.h"
#include "temp_root.h"

namespace fs = std::filesystem;
using platform::FakeSecretStore;
using platform::FileSecretStore;

namespace {

// Yields an empty string if the file cannot be opened, so a search in the "-wal" file needs no
// check that it exists.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test an open preference store as the clear side. The secret side is chosen per test:
// the file store where modes, links and bytes on disk matter, the fake where failures or exact
// contents have to be set up.
class SecretStoreTest : public prefstest::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        auto opened = platform::PreferenceStore::open(root() / "data" / "prefs.sqlite");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
    }
    void TearDown() override {
        // The default secret store is shared by the whole process, so it is reset here to keep one
        // test's store from reaching the next. The preference store is released before the base
        // fixture tears down.
        platform::setDefaultSecretStore(nullptr);
        prefs.reset();
        TempRoot::TearDown();
    }
    std::shared_ptr<platform::PreferenceStore> prefs;
};

TEST_F(SecretStoreTest, FileStoreKeepsSecretsOwnerOnlyWhateverTheUmask) {
    // A umask of 0 takes no permission bits away, so the 0700 and 0600 checked below must come
    // from the store itself. Under a common umask such as 022, a file created with 0666 would
    // already be narrowed to 0644.
    const mode_t previous = ::umask(0);
    FileSecretStore store(root() / "data" / "secrets");
    // A secret that was never written is a successful read holding an empty optional, which keeps
    // "absent" apart from "cannot be read".
    EXPECT_FALSE(store.readSecret("auth_token").value().has_value());
    ASSERT_TRUE(store.writeSecret("auth_token", "tok-1"));
    ASSERT_TRUE(store.writeSecret("auth_token", "tok-2"));  // replaced, not appended
    ::umask(previous);
    EXPECT_EQ(prefstest::modeOf(store.folder()), 0700u);
    EXPECT_EQ(prefstest::modeOf(store.folder() / "auth_token"), 0600u);
    EXPECT_EQ(store.readSecret("auth_token").value(), "tok-2");
    // Nothing but the secret itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(store.folder()), fs::directory_iterator()), 1);

    ASSERT_TRUE(store.removeSecret("auth_token"));
    EXPECT_FALSE(store.readSecret("auth_token").value().has_value());
    EXPECT_TRUE(store.removeSecret("auth_token"));  // already gone
}

TEST_F(SecretStoreTest, FileStoreNarrowsAWidenedFolderAndRefusesLinksAndOddNames) {
    FileSecretStore store(root() / "data" / "secrets");
    ASSERT_TRUE(platform::makePrivateFolder(store.folder()));
    // Mode 0755 lets other users list and enter the folder. The next write has to narrow the
    // existing folder again, so setting the mode only at creation would not be enough.
    ASSERT_EQ(::chmod(store.folder().c_str(), 0755), 0);
    ASSERT_TRUE(store.writeSecret("auth_token", "tok"));
    EXPECT_EQ(prefstest::modeOf(store.folder()), 0700u);

    // A link planted in place of the secret is not followed.
    std::ofstream(root() / "elsewhere") << "planted";
    // The real secret has to go first, because create_symlink throws if the name is already taken.
    ASSERT_TRUE(store.removeSecret("auth_token"));
    fs::create_symlink(root() / "elsewhere", store.folder() / "auth_token");
    EXPECT_FALSE(store.readSecret("auth_token").ok());

    // The name becomes a file name inside the folder, so an empty one, a leading dot or a path
    // separator is refused for reading and writing alike.
    for (const char* name : {"", "../auth_token", ".hidden", "a/b"}) {
        EXPECT_FALSE(store.writeSecret(name, "x").ok()) << name;
        EXPECT_FALSE(store.readSecret(name).ok()) << name;
    }
    EXPECT_EQ(bytesOf(root() / "elsewhere"), "planted");
}

// An oversized file is refused unread, with a log line that names the key and
// never the value; an oversized write leaves the stored secret as it was.
TEST_F(SecretStoreTest, FileStoreRefusesOversizedSecrets) {
    FileSecretStore store(root() / "data" / "secrets");
    ASSERT_TRUE(store.writeSecret("auth_token", "tok"));
    // 8 << 20 is 8,388,608 bytes, 128 times the limit of 65536 that the error message quotes.
    const std::string huge(8 << 20, 't');
    EXPECT_FALSE(store.writeSecret("auth_token", huge).ok());
    EXPECT_EQ(store.readSecret("auth_token").value(), "tok");

    // Written around the store, since writeSecret refuses this size. The unnamed stream closes at
    // the end of the statement, so the file is complete before the read.
    std::ofstream(store.folder() / "auth_token", std::ios::binary | std::ios::trunc) << huge;
    const auto read = store.readSecret("auth_token");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("holds more than 65536 bytes"), std::string::npos) << read.error();
    // Capture starts after the direct read, so the line found below comes from readSecretKey,
    // which turns the store's error into a log record and an empty result.
    base::LogCapture log;
    EXPECT_EQ(platform::readSecretKey(prefs.get(), store, "auth_token"), std::nullopt);
    EXPECT_TRUE(log.contains("Cannot read secret \"auth_token\""));
    // Searching for a run of eight 't' also catches a shortened excerpt of the value, which a
    // search for the whole string would miss.
    for (const auto& record : log.records()) EXPECT_EQ(record.text.find("tttttttt"), std::string::npos);
}

TEST_F(SecretStoreTest, DefaultStoreLivesUnderTheDataRoot) {
    auto store = platform::defaultSecretStore();
    EXPECT_EQ(store, platform::defaultSecretStore());
    ASSERT_TRUE(store->writeSecret("auth_token", "tok"));
    // The raw file holds exactly the token, with no header or line break added.
    EXPECT_EQ(bytesOf(platform::dataRoot() / "secrets" / "auth_token"), "tok");
}

TEST_F(SecretStoreTest, WrittenTokenNeverReachesThePreferenceFiles) {
    FileSecretStore secrets(root() / "data" / "secrets");
    ASSERT_TRUE(platform::writeSecretKey(prefs.get(), secrets, "auth_token", "tok-visible-marker"));
    EXPECT_FALSE(prefs->contains("auth_token"));
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "tok-visible-marker");
    // With write-ahead logging, SQLite keeps recent changes in the "-wal" file until a checkpoint,
    // so looking at the main file alone could miss a token just written.
    for (const std::string suffix : {"", "-wal"}) {
        EXPECT_EQ(bytesOf(prefs->file().string() + suffix).find("tok-visible-marker"), std::string::npos)
            << suffix;
    }
}

TEST_F(SecretStoreTest, ClearTokenOfAnOlderBuildIsMovedOnFirstRead) {
    FakeSecretStore secrets;
    ASSERT_TRUE(prefs->setText("auth_token", "old-tok"));
    // The secret store is still empty, so this read takes the clear token, writes it to the secret
    // store and then deletes the clear copy. The repeated read below is answered by the secret
    // store alone.
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "old-tok");
    EXPECT_EQ(secrets.secrets.at("auth_token"), "old-tok");
    EXPECT_FALSE(prefs->contains("auth_token"));
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "old-tok");

    // A clear copy left beside the secret (a move cut short) is dropped; the secret wins.
    ASSERT_TRUE(prefs->setText("auth_token", "stale"));
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "old-tok");
    EXPECT_FALSE(prefs->contains("auth_token"));

    // Without any preference store only the secret store is read.
    EXPECT_EQ(platform::readSecretKey(nullptr, secrets, "auth_token"), "old-tok");
}

TEST_F(SecretStoreTest, OnlyANonEmptyPrintableTokenCounts) {
    struct Case {
        const char* name;
        std::string value;
        bool usable;
    };
    // The binary case passes its length, 6, because std::string would otherwise stop at the NUL
    // and leave "tok", a usable token. Of the two size cases, exactly kMaxSecretBytes is accepted
    // and 8 MiB is not.
    const std::vector<Case> cases = {
        {"a token", "abc.DEF-123_~+/=", true},
        {"empty", "", false},
        {"binary", std::string("tok\0\xff\x01", 6), false},
        {"line break left over", "tok-secret-value\n", false},
        {"space inside", "tok secret", false},
        {"non-ASCII", "tok\xc3\xa9", false},
        {"the largest kept", std::string(platform::kMaxSecretBytes, 't'), true},
        {"8 MiB", std::string(8 << 20, 't'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool inPrefs : {false, true}) {  // from the secret store, or a clear copy moved on read
            FakeSecretStore secrets;
            // The fake is new in each pass but prefs is shared, so a clear value from the pass
            // before has to be removed.
            ASSERT_TRUE(prefs->remove("auth_token"));
            if (inPrefs)
                ASSERT_TRUE(prefs->setText("auth_token", c.value));
            else
                secrets.secrets["auth_token"] = c.value;
            base::LogCapture log;
            const auto read = platform::readSecretKey(prefs.get(), secrets, "auth_token");
            if (c.usable) {
                EXPECT_EQ(read, c.value);
                continue;
            }
            EXPECT_FALSE(read.has_value());
            EXPECT_TRUE(log.contains("Ignoring the stored \"auth_token\""));
            // Searching for an empty string matches at position 0 in any record, so the check
            // below would fail for the empty case.
            if (c.value.empty()) continue;
            for (const auto& record : log.records()) EXPECT_EQ(record.text.find(c.value), std::string::npos);
        }
    }
}

TEST_F(SecretStoreTest, UnusableSecretStoreKeepsTheClearTokenRatherThanLoseIt) {
    FakeSecretStore secrets;
    ASSERT_TRUE(prefs->setText("auth_token", "old-tok"));
    // The move cannot finish while writes fail, so the token is still returned and its clear copy
    // stays for a later attempt.
    secrets.failWrites = true;
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "old-tok");
    EXPECT_TRUE(prefs->contains("auth_token"));
    secrets.failWrites = false;
    // Writes work again here, yet the fake stays empty: while the secret store cannot be read, the
    // clear token is used but not moved.
    secrets.failReads = true;
    EXPECT_EQ(platform::readSecretKey(prefs.get(), secrets, "auth_token"), "old-tok");
    EXPECT_TRUE(prefs->contains("auth_token"));
    EXPECT_TRUE(secrets.secrets.empty());

    // A write that the secret store refuses is a failure, never a clear fallback.
    secrets.failReads = false;
    secrets.failWrites = true;
    EXPECT_FALSE(platform::writeSecretKey(prefs.get(), secrets, "auth_token", "new-tok").ok());
    // The clear store still has the old token, so the refused write neither put the new one there
    // nor deleted what was left.
    EXPECT_EQ(prefs->getText("auth_token"), "old-tok");
}

TEST_F(SecretStoreTest, RemoveDropsTheSecretAndAnyClearCopy) {
    FakeSecretStore secrets;
    secrets.secrets["auth_token"] = "tok";
    // Both copies exist at the start. If only the secret were removed, the next readSecretKey
    // would find the clear copy and move it over, bringing a removed token back.
    ASSERT_TRUE(prefs->setText("auth_token", "clear"));
    ASSERT_TRUE(platform::removeSecretKey(prefs.get(), secrets, "auth_token"));
    EXPECT_TRUE(secrets.secrets.empty());
    EXPECT_FALSE(prefs->contains("auth_token"));
    EXPECT_FALSE(platform::readSecretKey(prefs.get(), secrets, "auth_token").has_value());
    EXPECT_TRUE(platform::isSecretKey("auth_token"));
    EXPECT_FALSE(platform::isSecretKey("current_user"));
}

}  // namespace
