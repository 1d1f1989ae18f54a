/*
 * Wraps a prepared statement in a move-only owner, with a Use scope for each run. A caller
 * prepares once, then for each run opens a Use, binds, steps and reads columns; the end of the
 * scope makes the statement ready for the next run. Bind calls return nothing here, so a caller
 * learns of trouble only from step().
 */
#include "platform/prefs/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

namespace platform::sqlite {

Statement::~Statement() { sqlite3_finalize(handle_); }

// The source is left with null, which sqlite3_finalize() accepts as a no-op, so its destructor
// does no harm.
Statement::Statement(Statement&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check a self-move would finalize the handle and then keep it.
    if (this != &other) {
        sqlite3_finalize(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

base::Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* handle = nullptr;
    // The length is passed explicitly because a string_view need not end in a NUL. The persistent
    // flag tells SQLite that the statement will be kept and reused.
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &handle, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(handle);
        return base::Result<Statement>::failure(errorText(db, "cannot prepare statement"));
    }
    return Statement(handle);
}

Statement::Use::~Use() {
    sqlite3_reset(s_);
    // A reset keeps the bindings, and text and blobs are bound by pointer without a copy, so they
    // are cleared before the caller's bytes go away.
    sqlite3_clear_bindings(s_);
}

void Statement::Use::bindText(int index, std::string_view text) {
    // data() of an empty view may be null, which SQLite would bind as NULL.
    sqlite3_bind_text(s_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

void Statement::Use::bindBlob(int index, std::string_view bytes) {
    if (bytes.empty()) {
        // A null pointer given to sqlite3_bind_blob() would bind NULL; this binds a blob of length
        // 0.
        sqlite3_bind_zeroblob(s_, index, 0);
        return;
    }
    sqlite3_bind_blob(s_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

void Statement::Use::bindInteger(int index, std::int64_t value) { sqlite3_bind_int64(s_, index, value); }

void Statement::Use::bindDouble(int index, double value) { sqlite3_bind_double(s_, index, value); }

int Statement::Use::step() { return sqlite3_step(s_); }

bool Statement::Use::columnIsNull(int index) const { return sqlite3_column_type(s_, index) == SQLITE_NULL; }

std::int64_t Statement::Use::columnInteger(int index) const { return sqlite3_column_int64(s_, index); }

double Statement::Use::columnDouble(int index) const { return sqlite3_column_double(s_, index); }

std::string Statement::Use::columnBytes(int index) const {
    const void* data = sqlite3_column_blob(s_, index);
    int size = sqlite3_column_bytes(s_, index);
    // NULL and an empty value both come out as an empty string; columnIsNull() tells them apart.
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string errorText(sqlite3* db, std::string_view what) {
    std::string text(what);
    text += ": ";
    text += db ? sqlite3_errmsg(db) : "out of memory";
    return text;
}

}  // namespace platform::sqlite
