// The smallest Qt core program that runs an event loop: the yardstick for the
// extension's resident memory. Says "ready" once its loop runs; ends on SIGTERM.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
