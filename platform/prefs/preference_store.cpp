/*
 * Keeps typed values in one SQLite table, each row holding a key, a type tag and the value. open()
 * prepares the file, checks it and compiles the statements; openStandard() and openSuite() choose
 * the path and go through it. The typed getters and setters funnel into read() and write(), which
 * share the connection's prepared statements under its mutex. When open() finds the standard store
 * damaged, openStandard() moves the file aside, opens a new one and raises a flag that
 * takeStandardStoreReset() hands over once.
 */
#include "platform/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <utility>

#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_recovery.h"
#include "platform/prefs/text_list_codec.h"

namespace platform {

namespace {

constexpr const char* kTag = "PreferenceStore";

// NaN is bound as NULL by SQLite; the Double type tag tells it apart from a damaged row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Gives the tag that read() expects for T. Types without a branch of their own fall through to
// TextList, so a new value type needs its branch here or it would be taken for a list.
template <typename T>
constexpr PrefType typeOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return PrefType::Text;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return PrefType::Integer;
    else if constexpr (std::is_same_v<T, bool>)
        return PrefType::Boolean;
    else if constexpr (std::is_same_v<T, double>)
        return PrefType::Double;
    else
        return PrefType::TextList;
}

// Mirrors the PrefType values 1 to 5. A new enumerator must widen this range, or its rows would be
// reported as damaged.
bool isKnownType(std::int64_t tag) { return tag >= 1 && tag <= 5; }

// Where open() says whether its failure came from the file's contents: set by
// openStandard() for the one call it makes, so open() keeps its plain form.
bool*& damageReport() {
    // One pointer per thread: a store opened at the same moment on another thread neither sees nor
    // writes this thread's report.
    thread_local bool* report = nullptr;
    return report;
}

std::atomic<bool>& standardStoreWasReset() {
    static std::atomic<bool> reset{false};
    return reset;
}

// "preferences.sqlite.damaged-20260102-030405" beside the store, with its WAL and
// shared-memory files under the same name, so the kept copy opens as it was.
base::Result<std::filesystem::path> setAsideDamaged(const std::filesystem::path& file) {
    using R = base::Result<std::filesystem::path>;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path target = file.string() + ".damaged-" + stamp;
    std::error_code error;
    // A second damaged file within the same second gets "-2", the next "-3", so an earlier kept
    // copy is not overwritten. If exists() itself fails it yields false and the loop ends.
    for (int n = 2; std::filesystem::exists(target, error); ++n)
        target = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    // The database moves first; if that fails, nothing has been moved and the caller still has the
    // store in its old place.
    std::filesystem::rename(file, target, error);
    if (error) return R::failure(error.message());
    for (const char* side : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + side;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, target.string() + side, error);
        // A side file that cannot follow is removed if possible, because a leftover "-wal" would
        // otherwise lie beside the new database that takes this name.
        if (error) std::filesystem::remove(from, error);
    }
    return target;
}

// Creates the file owner-only before SQLite sees it: SQLite would create it 0644
// less the umask, and its -wal and -shm files copy the database file's mode.
base::Result<std::monostate> createPrivateFile(const std::filesystem::path& file) {
    // Without O_TRUNC an existing store keeps its contents, and the 0600 mode applies just to a
    // file created here.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return base::Result<std::monostate>::failure("cannot open preference store " + file.string() + ": " +
                                                     std::strerror(errno));
    }
    ::close(fd);
    return std::monostate{};
}

}  // namespace

const char* prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Text:
            return "text";
        case PrefType::Integer:
            return "integer";
        case PrefType::Boolean:
            return "boolean";
        case PrefType::Double:
            return "double";
        case PrefType::TextList:
            return "text list";
    }
    return "unknown";
}

// The open database with its compiled statements. The statements are shared by all callers of one
// store and carry bindings and a cursor, so a method holds the mutex from the first bind to the
// last column read.
struct PreferenceStore::Connection {
    sqlite3* db = nullptr;
    std::mutex mutex;
    sqlite::Statement select, upsert, erase, eraseAll, keys, keysWithPrefix;

    ~Connection() {
        // Statements first: a connection with live statements does not close.
        select = {};
        upsert = {};
        erase = {};
        eraseAll = {};
        keys = {};
        keysWithPrefix = {};
        // db may be null when opening ran out of memory; closing null is a no-op in SQLite.
        sqlite3_close_v2(db);
    }

    base::Result<std::monostate> exec(const char* sql, std::string_view what) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::monostate{};
        return base::Result<std::monostate>::failure(sqlite::errorText(db, what));
    }

    // quick_check walks every page: a damaged file is refused here rather than
    // failing on some later read.
    base::Result<std::monostate> checkIntegrity() {
        auto stmt = sqlite::Statement::prepare(db, "PRAGMA quick_check");
        if (!stmt) return base::Result<std::monostate>::failure(stmt.error());
        auto use = stmt.value().use();
        std::string findings;
        // Reads at most four rows, the heading included, to keep the message short for a badly
        // broken file. A sound file gives the single row "ok".
        for (int row = 0; row < 4 && use.step() == SQLITE_ROW; ++row) {
            std::string line = use.columnBytes(0);
            if (line == "ok") return std::monostate{};
            if (line.rfind("***", 0) == 0) continue;  // the "*** in database main ***" heading
            findings += findings.empty() ? line : "; " + line;
        }
        if (findings.empty())
            return base::Result<std::monostate>::failure(sqlite::errorText(db, "the file is damaged"));
        return base::Result<std::monostate>::failure("the file is damaged: " + findings);
    }

    // Also serves as the layout check: CREATE TABLE IF NOT EXISTS leaves an existing prefs table
    // as it is, so one lacking a column such as type is found out when the statements naming it
    // fail to compile.
    base::Result<std::monostate> prepareAll() {
        struct Item {
            sqlite::Statement* target;
            const char* sql;
        } items[] = {
            {&select, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
            {&keys, "SELECT key FROM prefs ORDER BY key"},
            // Byte-wise prefix match: LIKE would treat '%' and '_' in the prefix as patterns.
            {&keysWithPrefix,
             "SELECT key FROM prefs WHERE substr(CAST(key AS BLOB), 1, length(CAST(?1 AS BLOB))) = CAST(?1 "
             "AS BLOB) "
             "ORDER BY key"},
        };
        for (auto& item : items) {
            auto stmt = sqlite::Statement::prepare(db, item.sql);
            if (!stmt) return base::Result<std::monostate>::failure(stmt.error());
            *item.target = std::move(stmt).value();
        }
        return std::monostate{};
    }
};

// Takes over a connection that open() has already checked and prepared, so the other methods use
// db_ without testing it.
PreferenceStore::PreferenceStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), db_(std::move(connection)) {}

// Defined here because destroying the unique_ptr needs the full Connection type, which the header
// just declares.
PreferenceStore::~PreferenceStore() = default;

base::Result<std::shared_ptr<PreferenceStore>> PreferenceStore::open(const std::filesystem::path& file) {
    // Takes the report pointer and clears it in one step. It points at a local variable of
    // openStandard(), so leaving it set would let a later open() on this thread write through a
    // dangling pointer.
    bool* damaged = std::exchange(damageReport(), nullptr);
    using R = base::Result<std::shared_ptr<PreferenceStore>>;
    auto fail = [&](const std::string& why) {
        return R::failure("cannot open preference store " + file.string() + ": " + why);
    };
    // Stays null until the connection is usable; while it is null, failDamaged() leaves the report
    // untouched.
    Connection* opened = nullptr;
    // What SQLite calls a file that is not a database or is corrupt; a busy or
    // read-only file is not damaged and is never set aside.
    auto failDamaged = [&](const std::string& why, bool certain) {
        if (damaged && opened) {
            // Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX
            // is 779, and 779 & 0xff is 11, which is SQLITE_CORRUPT. Without the mask such
            // variants would not be recognised as damage.
            const int code = sqlite3_errcode(opened->db) & 0xff;
            *damaged = certain || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        }
        return fail(why);
    };

    if (file.has_parent_path()) {
        auto folder = makePrivateFolder(file.parent_path());
        if (!folder) return R::failure(folder.error());
    }
    // A folder (or another non-file) in the store's place is as unusable as a damaged file.
    if (struct stat info{}; ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // Set directly, since there is no connection yet whose error code failDamaged() could
        // read.
        if (damaged) *damaged = true;
        return fail("not a file");
    }
    if (auto created = createPrivateFile(file); !created) return R::failure(created.error());

    // Owned from the start: SQLite usually hands out a handle even when opening fails, and the
    // early returns below close it through the destructor.
    auto connection = std::make_unique<Connection>();
    if (sqlite3_open_v2(file.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return fail(connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
    }
    sqlite3_extended_result_codes(connection->db, 1);
    // Host and extension may write one suite at once; wait out the other's short commit.
    sqlite3_busy_timeout(connection->db, 5000);
    // SQLite falls back to read-only when it may not write; a store that cannot keep writes is refused.
    if (sqlite3_db_readonly(connection->db, "main") == 1) return fail("the file is read-only");

    // Failures from here on may count as damage. The ones above, such as a read-only file, leave
    // the report false, so the file stays where it is.
    opened = connection.get();

    // WAL with synchronous=NORMAL: each commit is in the file once it returns and
    // survives a killed process; the first statement also reads the file header.
    if (auto r = connection->exec("PRAGMA journal_mode=WAL", "cannot read the file"); !r)
        return failDamaged(r.error(), false);
    if (auto r = connection->exec("PRAGMA synchronous=NORMAL", "cannot set synchronous mode"); !r)
        return failDamaged(r.error(), false);
    // Findings arrive as ordinary rows without an SQLite error code, so the start of the message
    // marks them as damage. Rewording it in checkIntegrity() means changing this test too. The
    // check comes before the table is created, so a file with findings gets no new schema.
    if (auto r = connection->checkIntegrity(); !r)
        return failDamaged(r.error(), r.error().rfind("the file is damaged", 0) == 0);
    if (auto r = connection->exec(kSchema, "cannot create the table"); !r)
        return failDamaged(r.error(), false);
    if (auto r = connection->prepareAll(); !r)
        return failDamaged("the file holds another layout (" + r.error() + ")", true);

    // The constructor is private, which make_shared could not reach.
    return std::shared_ptr<PreferenceStore>(new PreferenceStore(file, std::move(connection)));
}

namespace {
// A root that cannot be narrowed still holds the stores; the user is told in the log.
void narrowDataRoot() {
    if (auto root = privateDataRoot(); !root) base::logWarning(kTag, root.error());
}
}  // namespace

// Tries at most twice: open, and if the contents are damaged, set the file aside and open a new
// one. Other failures go straight back to the caller.
base::Result<std::shared_ptr<PreferenceStore>> PreferenceStore::openStandard() {
    narrowDataRoot();
    const std::filesystem::path file = dataRoot() / "preferences.sqlite";
    bool damaged = false;
    // Must stay directly before the open() it is meant for, as the next open() on this thread
    // takes the pointer.
    damageReport() = &damaged;
    auto opened = open(file);
    if (opened || !damaged) return opened;
    // A damaged store would keep App from starting: it is kept for a look later
    // and a new one takes its place. Secrets live apart and are not touched.
    auto kept = setAsideDamaged(file);
    if (!kept) {
        base::logError(kTag, opened.error() + "; cannot set it aside: " + kept.error());
        // The caller gets the original reason for the failure; the failed rename appears just in
        // the log.
        return opened;
    }
    base::logWarning(kTag, opened.error() + "; kept it as " + kept.value().filename().string() +
                               " and started a new preference store");
    // No report is set this time, so a second failure is returned as it is and does not start
    // another round.
    auto fresh = open(file);
    if (fresh) standardStoreWasReset().store(true);
    return fresh;
}

// Reads and clears in one atomic step: after a reset the first caller gets true and later ones
// false, even when two threads ask at once.
bool takeStandardStoreReset() { return standardStoreWasReset().exchange(false); }

// The name "notes" opens suites/notes.sqlite under the root. No damage report is set, so a damaged
// suite comes back as a failure and its file stays in place, unlike the standard store.
base::Result<std::shared_ptr<PreferenceStore>> PreferenceStore::openSuite(std::string_view suiteName) {
    if (!isValidStoreName(suiteName)) {
        return base::Result<std::shared_ptr<PreferenceStore>>::failure("invalid preference suite " +
                                                                       quoted(suiteName));
    }
    narrowDataRoot();
    return open(dataRoot() / "suites" / (std::string(suiteName) + ".sqlite"));
}

// Sorts the outcome in a fixed order: no row is Missing, a failed step is Storage, an unknown tag
// is Storage, another known tag is TypeMismatch, and after that the value itself is examined. A
// key written by setInteger() and read as text has tag 2 where 1 is wanted, so it ends as
// TypeMismatch.
template <typename T>
PrefRead<T> PreferenceStore::read(std::string_view key) {
    constexpr PrefType wanted = typeOf<T>();
    std::lock_guard lock(db_->mutex);
    // Declared after the lock and so destroyed before it: the statement is let go while the mutex
    // is still held. The other methods keep the same order.
    auto use = db_->select.use();
    use.bindText(1, key);
    int rc = use.step();
    if (rc == SQLITE_DONE) return PrefRead<T>::failure(PrefError::Missing, "no value for key " + quoted(key));
    if (rc != SQLITE_ROW) {
        return PrefRead<T>::failure(PrefError::Storage,
                                    sqlite::errorText(db_->db, "cannot read key " + quoted(key)));
    }
    auto damaged = [&] {
        return PrefRead<T>::failure(PrefError::Storage, "damaged value for key " + quoted(key));
    };

    std::int64_t tag = use.columnInteger(0);
    // Checked before the cast, so the switch in prefTypeName() meets named enumerators.
    if (!isKnownType(tag)) return damaged();
    auto stored = static_cast<PrefType>(tag);
    if (stored != wanted) {
        return PrefRead<T>::failure(
            PrefError::TypeMismatch,
            "key " + quoted(key) + " holds a " + prefTypeName(stored) + ", not a " + prefTypeName(wanted));
    }

    if constexpr (std::is_same_v<T, double>) {
        // A NaN passed to setDouble() is stored as NULL and becomes NaN again here; for the other
        // types NULL counts as damage.
        if (use.columnIsNull(1)) return std::numeric_limits<double>::quiet_NaN();
        return use.columnDouble(1);
    } else {
        if (use.columnIsNull(1)) return damaged();
        if constexpr (std::is_same_v<T, std::string>) {
            return use.columnBytes(1);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return use.columnInteger(1);
        } else if constexpr (std::is_same_v<T, bool>) {
            return use.columnInteger(1) != 0;
        } else {
            auto items = decodeTextList(use.columnBytes(1));
            // Bytes that do not decode as a list are reported as Storage, not as an empty list, so
            // the caller can tell damage from no items.
            if (!items) return damaged();
            return std::move(*items);
        }
    }
}

// read() is a private template defined in this source file, so these wrappers are where it is
// instantiated for the five supported types.
PrefRead<std::string> PreferenceStore::readText(std::string_view key) { return read<std::string>(key); }
PrefRead<std::int64_t> PreferenceStore::readInteger(std::string_view key) { return read<std::int64_t>(key); }
PrefRead<bool> PreferenceStore::readBoolean(std::string_view key) { return read<bool>(key); }
PrefRead<double> PreferenceStore::readDouble(std::string_view key) { return read<double>(key); }
PrefRead<TextList> PreferenceStore::readTextList(std::string_view key) { return read<TextList>(key); }

// Binds the key and the tag; bindValue must bind parameter 3. It runs with the mutex held, so it
// must not call back into the store: std::mutex is not recursive and the thread would block
// itself. Tag and value go in with one statement, so a reader does not see a new tag beside an old
// value.
template <typename Bind>
PrefWrite PreferenceStore::write(std::string_view key, PrefType type, Bind bindValue) {
    std::lock_guard lock(db_->mutex);
    auto use = db_->upsert.use();
    use.bindText(1, key);
    use.bindInteger(2, static_cast<std::int64_t>(type));
    bindValue(use);
    if (use.step() != SQLITE_DONE)
        return PrefWrite::failure(sqlite::errorText(db_->db, "cannot write key " + quoted(key)));
    return std::monostate{};
}

// The value column declares no type, so SQLite converts nothing on storing: the text "12" stays
// text.
PrefWrite PreferenceStore::setText(std::string_view key, std::string_view value) {
    return write(key, PrefType::Text, [&](sqlite::Statement::Use& use) { use.bindText(3, value); });
}

PrefWrite PreferenceStore::setInteger(std::string_view key, std::int64_t value) {
    return write(key, PrefType::Integer, [&](sqlite::Statement::Use& use) { use.bindInteger(3, value); });
}

// Stored as 1 or 0, like an integer; the tag alone keeps true apart from the integer 1, so
// readInteger() on this key gives TypeMismatch.
PrefWrite PreferenceStore::setBoolean(std::string_view key, bool value) {
    return write(key, PrefType::Boolean,
                 [&](sqlite::Statement::Use& use) { use.bindInteger(3, value ? 1 : 0); });
}

PrefWrite PreferenceStore::setDouble(std::string_view key, double value) {
    return write(key, PrefType::Double, [&](sqlite::Statement::Use& use) { use.bindDouble(3, value); });
}

PrefWrite PreferenceStore::setTextList(std::string_view key, const TextList& value) {
    // Encoded before the lock is taken, which keeps that work outside it. The string outlives
    // write(), where the statement runs, so the bound bytes stay valid.
    std::string encoded = encodeTextList(value);
    return write(key, PrefType::TextList, [&](sqlite::Statement::Use& use) { use.bindBlob(3, encoded); });
}

// Removing a key that does not exist succeeds: DELETE then matches no row and still ends with
// SQLITE_DONE.
PrefWrite PreferenceStore::remove(std::string_view key) {
    std::lock_guard lock(db_->mutex);
    auto use = db_->erase.use();
    use.bindText(1, key);
    if (use.step() != SQLITE_DONE)
        return PrefWrite::failure(sqlite::errorText(db_->db, "cannot remove key " + quoted(key)));
    return std::monostate{};
}

// Deletes the rows but keeps the table, so the prepared statements go on working; an empty store
// succeeds as well.
PrefWrite PreferenceStore::clear() {
    std::lock_guard lock(db_->mutex);
    auto use = db_->eraseAll.use();
    if (use.step() != SQLITE_DONE)
        return PrefWrite::failure(sqlite::errorText(db_->db, "cannot clear the store"));
    return std::monostate{};
}

// Looks for a row without checking its tag or value, so true does not promise that a typed read
// will succeed.
bool PreferenceStore::contains(std::string_view key) {
    std::lock_guard lock(db_->mutex);
    auto use = db_->select.use();
    use.bindText(1, key);
    int rc = use.step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        base::logWarning(kTag, sqlite::errorText(db_->db, "cannot read key " + quoted(key)));
    return false;
}

base::Result<std::vector<std::string>> PreferenceStore::keys(std::string_view prefix) {
    using R = base::Result<std::vector<std::string>>;
    std::lock_guard lock(db_->mutex);
    // The statement without a prefix has no parameter, hence the bind below just for the other
    // one. The prefix "a_" finds "a_1" but neither "ab1" nor "A_1".
    auto use = prefix.empty() ? db_->keys.use() : db_->keysWithPrefix.use();
    if (!prefix.empty()) use.bindText(1, prefix);
    std::vector<std::string> found;
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) found.push_back(use.columnBytes(0));
    // An error partway through discards the keys gathered so far, so a caller does not mistake a
    // partial list for the whole.
    if (rc != SQLITE_DONE) return R::failure(sqlite::errorText(db_->db, "cannot list keys"));
    return found;
}

}  // namespace platform
