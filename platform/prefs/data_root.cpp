/*
 * Works out the root folder for the user's data and creates the folders below it. A path set by
 * setDataRoot() wins over the environment, and an empty one means none is set; both it and its
 * readers go through one mutex. Folder creation runs outside that lock, on a copied path.
 * containerPath() goes through privateDataRoot(), which builds on makePrivateFolder() and
 * narrow().
 */
#include "platform/prefs/data_root.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Held as function-local statics, this mutex and the override below are built on first call, so
// code running during static initialisation can already use them.
std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& rootOverride() {
    static std::filesystem::path root;
    return root;
}

// An empty HOME counts as unset; the password database is asked next, and "/tmp" is the last
// resort.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::filesystem::path defaultRoot() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "Kestrune";
    return homeFolder() / ".local" / "share" / "Kestrune";
}

}  // namespace

// Returns a copy, so a later setDataRoot() does not change a path a caller already holds. The
// default is worked out again on each call and follows changes in the environment.
std::filesystem::path dataRoot() {
    std::lock_guard lock(rootMutex());
    return rootOverride().empty() ? defaultRoot() : rootOverride();
}

void setDataRoot(std::filesystem::path root) {
    std::lock_guard lock(rootMutex());
    rootOverride() = std::move(root);
}

// Refusing '/' and a leading '.' keeps a name from leaving its folder: "a/b" and ".." both fail.
// The 200-byte limit leaves room for suffixes, as 200 plus ".sqlite-wal" is 211, below the usual
// 255-byte limit for file names.
bool isValidStoreName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

base::Result<std::filesystem::path> makePrivateFolder(const std::filesystem::path& folder) {
    using R = base::Result<std::filesystem::path>;
    if (folder.empty()) return R::failure("cannot create folder: empty path");
    std::filesystem::path current;
    // Builds the path one part at a time: "/a/b" tries "/", "/a", then "/a/b".
    for (const auto& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return R::failure("cannot create folder " + current.string() + ": " + std::strerror(errno));
    }
    // EEXIST is also what mkdir reports for a plain file, so the final path is checked again. stat
    // follows links, so a link to a folder passes.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return R::failure("cannot create folder " + folder.string() + ": not a folder");
    return folder;
}

namespace {
// Any group or other bit triggers the chmod: 0755 & 077 is 055, so the folder becomes 0700, while
// 0700 & 077 is 0 and nothing is touched.
base::Result<std::filesystem::path> narrow(const std::filesystem::path& folder, const struct stat& info) {
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return base::Result<std::filesystem::path>::failure("cannot make " + folder.string() +
                                                            " private: " + std::strerror(errno));
    return folder;
}
}  // namespace

base::Result<std::filesystem::path> makeNarrowFolder(const std::filesystem::path& folder) {
    using R = base::Result<std::filesystem::path>;
    auto made = makePrivateFolder(folder);
    if (!made) return made;
    struct stat info {};
    // lstat describes the link itself, where stat would describe its target; that is how a link
    // fails the folder test below.
    if (::lstat(folder.c_str(), &info) != 0)
        return R::failure("cannot read " + folder.string() + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return R::failure(folder.string() + " is not a folder of this user");
    return narrow(folder, info);
}

base::Result<std::filesystem::path> privateDataRoot() {
    // Read once, so the check and the returned path concern the same folder even if the root is
    // replaced meanwhile.
    const std::filesystem::path root = dataRoot();
    auto made = makePrivateFolder(root);
    if (!made) return made;
    // A link to a root moved elsewhere is followed; another user's root (a process
    // running as root) is left as that user keeps it.
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || info.st_uid != ::geteuid()) return root;
    return narrow(root, info);
}

// The name is checked before anything is created, so an invalid group leaves no folder behind.
base::Result<std::filesystem::path> containerPath(std::string_view groupId) {
    if (!isValidStoreName(groupId))
        return base::Result<std::filesystem::path>::failure("invalid application group \"" +
                                                            std::string(groupId) + "\"");
    auto root = privateDataRoot();
    if (!root) return root;
    return makePrivateFolder(root.value() / "containers" / std::string(groupId));
}

}  // namespace platform
