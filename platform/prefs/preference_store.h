#pragma once
// The key-value preference store over one SQLite file: texts, integers, booleans,
// doubles and text lists under text keys. Each write is committed before it
// returns, so writes reach the file in call order and survive the process being
// killed. Values are read from the file at every call, so two processes sharing a
// suite (host and extension) see each other's writes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/prefs/pref_read.h"

namespace platform {

using TextList = std::vector<std::string>;
using PrefWrite = base::Result<std::monostate>;

enum class PrefType { Text = 1, Integer = 2, Boolean = 3, Double = 4, TextList = 5 };
const char* prefTypeName(PrefType type);

class PreferenceStore {
public:
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens or creates the store file (0600; missing folders 0700). A file that is
    // not a sound store gives a failure with a readable text.
    static base::Result<std::shared_ptr<PreferenceStore>> open(const std::filesystem::path& file);
    // The standard store of the user, under dataRoot().
    static base::Result<std::shared_ptr<PreferenceStore>> openStandard();
    // A named suite ("group.com.dravick.morvale"), under dataRoot().
    static base::Result<std::shared_ptr<PreferenceStore>> openSuite(std::string_view suiteName);

    const std::filesystem::path& file() const { return file_; }

    PrefRead<std::string> readText(std::string_view key);
    PrefRead<std::int64_t> readInteger(std::string_view key);
    PrefRead<bool> readBoolean(std::string_view key);
    PrefRead<double> readDouble(std::string_view key);
    PrefRead<TextList> readTextList(std::string_view key);

    // None when missing, of another type or unreadable.
    std::optional<std::string> getText(std::string_view key) { return readText(key).toOptional(); }
    std::optional<std::int64_t> getInteger(std::string_view key) { return readInteger(key).toOptional(); }
    std::optional<bool> getBoolean(std::string_view key) { return readBoolean(key).toOptional(); }
    std::optional<double> getDouble(std::string_view key) { return readDouble(key).toOptional(); }
    std::optional<TextList> getTextList(std::string_view key) { return readTextList(key).toOptional(); }

    // Each replaces whatever the key held, of any type.
    PrefWrite setText(std::string_view key, std::string_view value);
    PrefWrite setInteger(std::string_view key, std::int64_t value);
    PrefWrite setBoolean(std::string_view key, bool value);
    template <typename T>
    PrefWrite setBoolean(std::string_view, T) = delete;  // a text literal would silently become true
    PrefWrite setDouble(std::string_view key, double value);
    PrefWrite setTextList(std::string_view key, const TextList& value);

    PrefWrite remove(std::string_view key);
    PrefWrite clear();
    // False also when the store cannot be read (logged).
    bool contains(std::string_view key);
    // Sorted by bytes; only those starting with `prefix` when one is given.
    base::Result<std::vector<std::string>> keys(std::string_view prefix = {});

private:
    struct Connection;
    PreferenceStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

    template <typename T>
    PrefRead<T> read(std::string_view key);
    template <typename Bind>
    PrefWrite write(std::string_view key, PrefType type, Bind bindValue);

    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
};

}  // namespace platform
