// netextd: the system VPN service stand-in. It detaches from whoever started
// it, so that it outlives the host; the first process exits once the service
// listens, or once it finds another netextd already listening.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>

#include "base/log.h"
#include "platform/netext/netextd/netext_daemon.h"
#include "platform/netext/service_paths.h"
#include "platform/netext/unix_socket.h"

using namespace platform::netext;

namespace {

enum : char { kReady = '1', kAlreadyRunning = '2' };

[[noreturn]] void waitForChild(int readyFd) {
    char state = 0;
    const bool got = ::read(readyFd, &state, 1) == 1;
    _exit(got && (state == kReady || state == kAlreadyRunning) ? 0 : 1);
}

void tell(int readyFd, char state) {
    [[maybe_unused]] auto n = ::write(readyFd, &state, 1);
    ::close(readyFd);
}

}  // namespace

int main(int argc, char** argv) {
    // A daemon keeps nothing of its starter's but the log on 1 and 2: an inherited
    // pipe would keep the starter's reader waiting for as long as netextd lives.
    ::close_range(3, ~0U, 0);
    const std::string folder = serviceFolder();
    std::string why;
    if (!ensurePrivateFolder(folder, &why)) {
        base::logError("netextd", why);
        return 1;
    }
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return 1;
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child > 0) {
        ::close(ready[1]);
        waitForChild(ready[0]);
    }
    ::close(ready[0]);
    ::setsid();

    // Starts are serialised by the lock; a netextd that answers on the socket is the live one.
    UniqueFd lock(::open(lockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX) != 0) return 1;
    const std::string socket = socketPath(folder);
    if (connectUnix(socket, nullptr).valid()) {
        tell(ready[1], kAlreadyRunning);
        return 0;
    }
    ::unlink(socket.c_str());
    UniqueFd listenFd = listenUnix(socket, &why);
    if (!listenFd.valid()) {
        base::logError("netextd", why);
        return 1;
    }
    ::flock(lock.get(), LOCK_UN);
    lock.reset();

    QCoreApplication app(argc, argv);
    NetextDaemon daemon(folder, std::move(listenFd));
    tell(ready[1], kReady);
    return app.exec();
}
