/*
 * Keeps the VPN profiles in memory and mirrors each change to a JSON file. load() fills the list;
 * save() and remove() build a changed copy, write it out and only then adopt it, so memory doesn't
 * run ahead of the file. write() replaces the file through a temporary one beside it.
 */
#include "platform/netext/netextd/profile_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/log.h"

namespace platform::netext {

ProfileStore::ProfileStore(std::string path) : path_(std::move(path)) {}

void ProfileStore::load() {
    profiles_.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = base::parseJson(text.str());
    std::vector<Profile> loaded;
    bool ok = parsed.ok() && parsed->is_object() && parsed->contains("profiles") &&
              parsed->at("profiles").is_array();
    if (ok) {
        for (const auto& item : parsed->at("profiles")) {
            // One bad or id-less entry rejects the whole file: loading only the rest would let the
            // next save drop that entry for good.
            auto p = profileFromJson(item);
            if (!p || p->id.empty()) {
                ok = false;
                break;
            }
            loaded.push_back(std::move(*p));
        }
    }
    if (!ok) {
        base::logError("netextd", "profiles file unreadable, kept as " + path_ + ".corrupt");
        std::rename(path_.c_str(), (path_ + ".corrupt").c_str());
        return;
    }
    profiles_ = std::move(loaded);
}

// The pointer leads into profiles_ and must not be kept across a load(), save() or remove().
const Profile* ProfileStore::find(const std::string& id) const {
    for (const auto& p : profiles_)
        if (p.id == id) return &p;
    return nullptr;
}

bool ProfileStore::save(Profile& profile, std::string* error) {
    auto next = profiles_;
    if (profile.id.empty()) {
        // The id is written into the caller's profile, which is how the daemon learns it for its
        // reply.
        profile.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        next.push_back(profile);
    } else {
        auto it =
            std::find_if(next.begin(), next.end(), [&](const Profile& p) { return p.id == profile.id; });
        if (it == next.end()) {
            *error = "The configuration was removed";
            return false;
        }
        *it = profile;
    }
    if (!write(next, error)) return false;
    profiles_ = std::move(next);
    return true;
}

bool ProfileStore::remove(const std::string& id, std::string* error) {
    auto next = profiles_;
    if (std::erase_if(next, [&](const Profile& p) { return p.id == id; }) == 0) {
        *error = "The configuration was removed";
        return false;
    }
    if (!write(next, error)) return false;
    profiles_ = std::move(next);
    return true;
}

bool ProfileStore::write(const std::vector<Profile>& profiles, std::string* error) const {
    base::Json list = base::Json::array();
    for (const auto& p : profiles) list.push_back(toJson(p));
    const std::string text = base::dumpJson(base::Json{{"profiles", list}}, 2) + "\n";
    const std::string temp = path_ + ".new";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        // write() may take less than asked: if 4096 of 10000 bytes go out, the next turn starts at
        // 4096 with 5904 left.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename gives it the real name, or a crash could leave
    // that name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        *error = std::string("cannot write the profiles: ") + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace platform::netext
