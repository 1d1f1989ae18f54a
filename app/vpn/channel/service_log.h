#pragma once
// The tail of the tunnel's log file that the host writes: lines read
// incrementally from where the last read stopped, oldest first, capped.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace app {

class ServiceLog {
public:
    static constexpr std::size_t kMaxLines = 7000;
    static constexpr std::size_t kExportedLines = 1000;

    void setFile(std::string path) { path_ = std::move(path); }
    bool hasFile() const { return !path_.empty(); }

    // Reads what was added to the file since the last read; a file shorter than
    // what was read (emptied or replaced) is read again from its start. True
    // when the held lines changed.
    bool tail();
    // Adds text as it was read; only complete, non-blank lines are kept. True when any was added.
    bool append(std::string_view bytes);
    // Empties the held lines and the file.
    void clear();

    const std::deque<std::string>& lines() const { return lines_; }
    // The export text; `exportedAt` is the local time of the export in ISO 8601 form.
    std::string exportText(std::string_view exportedAt) const;

private:
    std::string path_;
    std::deque<std::string> lines_;
    std::int64_t readOffset_ = 0;
    // Bytes of the unfinished last line. Kept undecoded, so that a character
    // split between two reads is decoded whole once its line is complete.
    std::string pending_;
};

}  // namespace app
