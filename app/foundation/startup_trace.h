#pragma once
// Milliseconds from the start of main to each start-up milestone, one log line per
// label: "+<ms> ms  <label>" and, with a detail, "  (<detail>)".
#include <map>
#include <optional>
#include <string>

namespace app {

class StartupTrace {
public:
    static StartupTrace& instance();

    void reset();  // clears the marks, restarts the clock, marks "main()"
    void mark(const std::string& label, const std::optional<std::string>& detail = std::nullopt);

    const std::map<std::string, long long>& marks() const { return startupMarks_; }
    const std::map<std::string, std::string>& details() const { return startupDetails_; }

private:
    std::map<std::string, long long> startupMarks_;
    std::map<std::string, std::string> startupDetails_;
    std::optional<long long> clockStartMs_;
};

void resetStartupTrace();
void markStartup(const std::string& label, const std::optional<std::string>& detail = std::nullopt);

}  // namespace app
