#pragma once
// A prepared SQLite statement kept for the life of its connection. Every use
// goes through a Use scope, which resets the statement when it ends: a statement
// left mid-step would hold a read transaction open and pin an old snapshot.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    static base::Result<Statement> prepare(sqlite3* db, std::string_view sql);

    class Use {
    public:
        explicit Use(Statement& statement) : s_(statement.handle_) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        // Parameters are numbered from 1. The bound bytes must outlive the scope.
        void bindText(int index, std::string_view text);
        void bindBlob(int index, std::string_view bytes);
        void bindInteger(int index, std::int64_t value);
        void bindDouble(int index, double value);

        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step();

        bool columnIsNull(int index) const;
        std::int64_t columnInteger(int index) const;
        double columnDouble(int index) const;
        std::string columnBytes(int index) const;  // text or blob, byte for byte

    private:
        sqlite3_stmt* s_;
    };
    Use use() { return Use(*this); }

private:
    explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}
    sqlite3_stmt* handle_ = nullptr;
};

// "<what>: <SQLite's message>" for the connection's last error.
std::string errorText(sqlite3* db, std::string_view what);

}  // namespace platform::sqlite
