#pragma once
// Rule-set files: the names the configuration's rule-set URLs give, the check
// that a file holds a rule set, and whole-file replacement.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace app {

// The rule-set directory as a local entry's "path" names it, relative to the
// tunnel core's working directory.
inline constexpr std::string_view kLocalRuleSetFolder = "rules/";

// A name for a file directly in a directory: not empty, not ".", and none of
// "/", "\", NUL and "..".
bool isPlainFileName(std::string_view name);

// Drops the "local" entries of "route"."rule_set" whose "path" is not
// kLocalRuleSetFolder followed by a plain file name, so that no entry makes the
// tunnel core read a file outside the rule-set directory. The tags dropped.
std::vector<std::string> dropStrayLocalRuleSets(base::Json& config);

// File name to URL, in configuration order.
using RuleSetUrls = std::vector<std::pair<std::string, std::string>>;

// The last path segment of the entry's "url", percent-decoded, when it ends in
// ".srs" and cannot leave the rule-set directory; else none.
std::optional<std::string> ruleSetFileName(const base::Json& entry);

// Every entry of "route"."rule_set" with a URL and a file name, of any "type";
// a later entry with the same name replaces the earlier one in its place.
RuleSetUrls collectRuleSetUrls(const base::Json& config);

// At least 4 bytes, starting with "SRS".
bool isRuleSetFile(std::string_view bytes);
bool isValidRuleSetFile(const std::string& path);

// Writes `bytes` to `path` + `suffix`, flushes it and renames it over `path`, so
// that a reader never sees a half-written file. False on any failure.
bool replaceFileWhole(const std::string& path, std::string_view bytes, std::string_view suffix);

}  // namespace app
