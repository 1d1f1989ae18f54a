#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <cstdlib>

namespace {

// A test's teardown can leave work queued on the application object: a wait
// that an object completes as it goes, a deferred delete. Running it before the
// next test lets those coroutines reach their end instead of staying suspended
// until the process exits (where the leak check counts their frames).
class DrainQueuedWork : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (int round = 0; round < 10; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Discovery and CI runs have no display; a test never needs one.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainQueuedWork);
    return RUN_ALL_TESTS();
}
