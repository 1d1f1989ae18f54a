/*
 * Follows a growing log file and keeps its latest lines in memory. tail() reads the bytes past
 * readOffset_ and hands them to append(), which cuts them at newlines and leaves an unfinished end
 * in pending_ for the next read. The offset, the pending bytes and the lines belong together, so
 * they are reset together when the file starts over.
 */
#include "app/vpn/channel/service_log.h"

#include <QFile>
#include <QString>

#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kServiceLogTag = "OstrelProvider";
}

bool ServiceLog::tail() {
    if (path_.empty()) return false;
    QFile file(QString::fromStdString(path_));
    if (!file.exists()) return false;
    bool changed = false;
    const qint64 length = file.size();
    // With 500 bytes read and a file now 120 long, the old position means nothing: all 120 bytes
    // are read afresh.
    if (length < readOffset_) {
        readOffset_ = 0;
        pending_.clear();
        // Dropping held lines is a change in itself, reported even if the file is now empty.
        changed = !lines_.empty();
        lines_.clear();
    }
    if (length == readOffset_) return changed;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(readOffset_)) {
        base::logError(kServiceLogTag, "Error reading logs: " + file.errorString().toStdString());
        return changed;
    }
    const QByteArray bytes = file.read(length - readOffset_);
    // A short read is thrown away with the offset unmoved, so the next call reads the same bytes
    // again and no line is added twice.
    if (bytes.size() != length - readOffset_) {
        base::logError(kServiceLogTag, "Error reading logs: " + file.errorString().toStdString());
        return changed;
    }
    readOffset_ = length;
    return append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) || changed;
}

bool ServiceLog::append(std::string_view bytes) {
    pending_.append(bytes);
    bool added = false;
    std::size_t start = 0;
    // For "ab\ncd" this adds "ab" and leaves "cd" pending.
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        // Malformed UTF-8 becomes replacement characters; a trailing "\r" stays.
        const QString line = QString::fromUtf8(pending_.data() + start, static_cast<qsizetype>(end - start));
        // Moved on before the blank test, so that skipped lines are consumed too.
        start = end + 1;
        if (line.trimmed().isEmpty()) continue;
        lines_.push_back(line.toStdString());
        added = true;
    }
    pending_.erase(0, start);
    while (lines_.size() > kMaxLines) lines_.pop_front();
    return added;
}

void ServiceLog::clear() {
    lines_.clear();
    if (!path_.empty()) {
        QFile file(QString::fromStdString(path_));
        if (file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            base::logError(kServiceLogTag, "Error clearing logs: " + file.errorString().toStdString());
    }
    readOffset_ = 0;
    pending_.clear();
}

std::string ServiceLog::exportText(std::string_view exportedAt) const {
    const std::size_t total = lines_.size();
    std::string out = "=== Service Logs ===\n";
    out += "Exported at: " + std::string(exportedAt) + "\n";
    out += "Total entries: " + std::to_string(total) + "\n";
    if (total > kExportedLines)
        out += "(showing last " + std::to_string(kExportedLines) + " of " + std::to_string(total) +
               " entries)\n";
    out += "\n";
    // With 7000 lines held, the export starts at index 6000 and gives the last 1000.
    const std::size_t first = total > kExportedLines ? total - kExportedLines : 0;
    for (std::size_t i = first; i < total; ++i) out += lines_[i] + "\n";
    return out;
}

}  // namespace app
