/*
 * Stores each secret as one file named after its key, and answers failures as text built from
 * errno. A read opens the file first and then checks its type, owner, mode and size through that
 * descriptor, so the checks and the bytes concern the same file. A write fills a temporary file,
 * syncs and closes it, and only then renames it over the real name. Names are checked before a
 * path is built from them.
 */
#include "platform/prefs/secret_store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/prefs/data_root.h"

namespace platform {

namespace {

using ReadResult = base::Result<std::optional<std::string>>;

std::string errnoText() { return std::strerror(errno); }

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1 behind, so the destructor does not close
    // the same number twice.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// write() may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the last 6
// and the loop goes on. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// A folder made wider by hand is narrowed again before a secret goes in.
base::Result<std::filesystem::path> FileSecretStore::privateFolder() const {
    return makeNarrowFolder(folder_);
}

ReadResult FileSecretStore::readSecret(std::string_view name) {
    if (!isValidStoreName(name)) return ReadResult::failure("invalid secret name");
    const std::filesystem::path file = folder_ / std::string(name);
    // With O_NOFOLLOW a symbolic link under this name makes the open fail, which is answered as a
    // failure and not as a missing secret.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing file, or a folder not made yet, is the normal state before the first write, so
        // it means no secret.
        if (errno == ENOENT) return ReadResult(std::nullopt);
        return ReadResult::failure("cannot open " + file.string() + ": " + errnoText());
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return ReadResult::failure("cannot read " + file.string() + ": " + errnoText());
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return ReadResult::failure(file.string() + " is not a file of this user");
    // Any bit for group or others triggers the narrowing: 0644 & 077 is 044, so the file is set to
    // 0600; 0600 & 077 is 0 and is left alone.
    if ((info.st_mode & 077) != 0) ::fchmod(fd.get(), 0600);
    const auto tooLarge = [&] {
        return ReadResult::failure(file.string() + " holds more than " + std::to_string(kMaxSecretBytes) +
                                   " bytes");
    };
    // The limit itself is allowed: 65536 bytes pass, 65537 do not.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxSecretBytes) return tooLarge();
    std::string value;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::failure("cannot read " + file.string() + ": " + errnoText());
        }
        if (n == 0) break;
        value.append(buffer, static_cast<std::size_t>(n));
        if (value.size() > kMaxSecretBytes) return tooLarge();  // grown since the size was read
    }
    return ReadResult(std::move(value));
}

PrefWrite FileSecretStore::writeSecret(std::string_view name, std::string_view value) {
    if (!isValidStoreName(name)) return PrefWrite::failure("invalid secret name");
    if (value.size() > kMaxSecretBytes)
        return PrefWrite::failure("a secret of " + std::to_string(value.size()) + " bytes is more than " +
                                  std::to_string(kMaxSecretBytes));
    auto folder = privateFolder();
    if (!folder) return PrefWrite::failure(folder.error());
    const std::filesystem::path file = folder.value() / std::string(name);
    // For "auth_token" this is ".auth_token.new". It lies in the same folder because rename()
    // replaces a file atomically only within one file system.
    const std::filesystem::path temp = folder.value() / ("." + std::string(name) + ".new");
    ::unlink(temp.c_str());  // a leftover of a write cut short
    // O_EXCL makes the open fail if the name exists again after the unlink, so the secret never
    // goes into a file someone else created.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return PrefWrite::failure("cannot create " + temp.string() + ": " + errnoText());
    // The umask may only narrow the mode; set it exactly all the same.
    if (::fchmod(fd.get(), 0600) != 0 || !writeAll(fd.get(), value) || ::fsync(fd.get()) != 0) {
        // The text is taken before unlink(), which may overwrite errno.
        const std::string error = errnoText();
        ::unlink(temp.c_str());
        return PrefWrite::failure("cannot write " + temp.string() + ": " + error);
    }
    // The close comes before the rename so that a late write error still leaves the old secret in
    // place.
    if (::close(fd.release()) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string error = errnoText();
        ::unlink(temp.c_str());
        return PrefWrite::failure("cannot store " + file.string() + ": " + error);
    }
    return std::monostate{};
}

PrefWrite FileSecretStore::removeSecret(std::string_view name) {
    if (!isValidStoreName(name)) return PrefWrite::failure("invalid secret name");
    const std::filesystem::path file = folder_ / std::string(name);
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        return PrefWrite::failure("cannot remove " + file.string() + ": " + errnoText());
    return std::monostate{};
}

}  // namespace platform
