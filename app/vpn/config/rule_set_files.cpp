/*
 * Derives file names from rule-set URLs, checks names and contents, and replaces files on disk.
 * ruleSetFileName and dropStrayLocalRuleSets both go through isPlainFileName, so a name taken from
 * a URL and a path given by a configuration obey the same rule. collectRuleSetUrls builds its
 * pairs on ruleSetFileName. Contents are judged by their first bytes alone, and the functions keep
 * no state between calls.
 */
#include "app/vpn/config/rule_set_files.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace app {

std::optional<std::string> ruleSetFileName(const base::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto url = entry.find("url");
    if (url == entry.end() || !url->is_string()) return std::nullopt;
    const std::string& text = url->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    const QUrl parsed(QString::fromStdString(text), QUrl::TolerantMode);
    if (!parsed.isValid()) return std::nullopt;
    const QByteArray path = parsed.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty() || path == "/") return std::nullopt;
    const qsizetype slash = path.lastIndexOf('/');
    const std::string name = QByteArray::fromPercentEncoding(path.mid(slash + 1)).toStdString();
    // The comparison is case-sensitive, so "geo.SRS" gives no name.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".srs") != 0) return std::nullopt;
    // The name becomes a path in the rule-set directory: nothing that could leave it.
    if (!isPlainFileName(name)) return std::nullopt;
    return name;
}

bool isPlainFileName(std::string_view name) {
    // The length 3 is passed because the set contains a NUL, at which a plain C string would end.
    // ".." is refused anywhere in the name, so "a..srs" fails as well.
    return !name.empty() && name != "." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::vector<std::string> dropStrayLocalRuleSets(base::Json& config) {
    std::vector<std::string> dropped;
    if (!config.is_object()) return dropped;
    const auto route = config.find("route");
    if (route == config.end() || !route->is_object()) return dropped;
    const auto list = route->find("rule_set");
    if (list == route->end() || !list->is_array()) return dropped;
    auto stray = [](const base::Json& entry) {
        if (!entry.is_object()) return false;
        const auto type = entry.find("type");
        if (type == entry.end() || *type != "local") return false;
        const auto path = entry.find("path");
        // A local entry without a path text counts as stray too, since nothing shows that it stays
        // in the folder.
        if (path == entry.end() || !path->is_string()) return true;
        const std::string_view text = path->get_ref<const std::string&>();
        return !text.starts_with(kLocalRuleSetFolder) ||
               !isPlainFileName(text.substr(kLocalRuleSetFolder.size()));
    };
    for (auto it = list->begin(); it != list->end();) {
        if (stray(*it)) {
            // The tag is read before the erase destroys the entry. erase hands back the next
            // position, so the loop must not advance on this branch.
            dropped.push_back(base::textOf(it->value("tag", base::Json())));
            it = list->erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

RuleSetUrls collectRuleSetUrls(const base::Json& config) {
    RuleSetUrls out;
    try {
        const auto route = config.find("route");
        if (route == config.end() || !route->is_object()) return out;
        const auto list = route->find("rule_set");
        if (list == route->end() || !list->is_array()) return out;
        for (const base::Json& entry : *list) {
            std::optional<std::string> name = ruleSetFileName(entry);
            if (!name) continue;
            std::string url = entry.at("url").get<std::string>();
            auto same = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == *name; });
            // A linear search keeps the configuration order, which a map would lose. Entries a.srs
            // to u1, b.srs to u2 and a.srs to u3 end as a.srs to u3, b.srs to u2.
            if (same != out.end()) {
                same->second = std::move(url);
            } else {
                out.emplace_back(std::move(*name), std::move(url));
            }
        }
    } catch (const std::exception&) {
        // What was collected so far.
    }
    return out;
}

bool isRuleSetFile(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 3) == "SRS"; }

bool isValidRuleSetFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
    // Four bytes are enough for the check, whatever the file size; a shorter file gives a shorter
    // head and fails the length test.
    const QByteArray head = file.read(4);
    return isRuleSetFile(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
}

bool replaceFileWhole(const std::string& path, std::string_view bytes, std::string_view suffix) {
    // The sibling lies in the same directory as the target, because a rename cannot cross file
    // systems.
    const std::string sibling = path + std::string(suffix);
    QFile file(QString::fromStdString(sibling));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    const bool flushed = file.flush();
    file.close();
    // The error is read after the close, so a failure that shows only then counts too. The target
    // is still untouched at this point, and the partial sibling is removed.
    if (written != static_cast<qint64>(bytes.size()) || !flushed || file.error() != QFile::NoError) {
        QFile::remove(QString::fromStdString(sibling));
        return false;
    }
    // rename(2) replaces the target in one step.
    if (std::rename(sibling.c_str(), path.c_str()) != 0) {
        QFile::remove(QString::fromStdString(sibling));
        return false;
    }
    return true;
}

}  // namespace app
