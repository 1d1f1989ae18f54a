/*
 * Turns an error's text into the sentence shown to the user. The text passes three stages and the
 * first that applies decides: a table of known fragments, removal of the "Exception:" label, then
 * a length limit. The exception overload only obtains a text form and follows the same path.
 */
#include "app/api/guarded.h"

namespace app {

namespace {
// Searches from the start after each removal, so a match formed by the joined ends goes too.
// `what` must not be empty, or the loop would never end.
std::string removeAll(std::string text, const std::string& what) {
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what))
        text.erase(pos, what.size());
    return text;
}
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\n\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string describeError(const std::string& text) {
    static const std::pair<const char*, const char*> kRows[] = {
        {"SocketException", "Network connection error. Please check your internet connection."},
        {"TimeoutException", "Request timed out. Please try again."},
        {"FormatException", "Invalid data format received from server."},
        {"401", "Authentication failed. Please login again."},
        {"Unauthorized", "Authentication failed. Please login again."},
        {"403", "You do not have permission to perform this action."},
        {"Forbidden", "You do not have permission to perform this action."},
        {"404", "The requested resource was not found."},
        {"Not Found", "The requested resource was not found."},
        {"500", "Server error occurred. Please try again later."},
        {"Internal Server Error", "Server error occurred. Please try again later."},
        {"insufficient balance", "Insufficient balance to complete this transaction."},
    };
    // The first row found anywhere in the text wins, and case counts: a text with both "401" and
    // "500" gets the login answer.
    for (const auto& [needle, answer] : kRows)
        if (text.find(needle) != std::string::npos) return answer;
    if (text.find("Exception:") != std::string::npos) return trim(removeAll(text, "Exception:"));
    // Counted in characters, not bytes.
    std::size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars <= 100 ? text : "An error occurred. Please try again.";
}

std::string describeError(const std::exception& error) { return describeError(errorTextForm(error)); }

}  // namespace app
