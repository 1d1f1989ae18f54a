// The floors of the launch bench, loaded by QQmlApplicationEngine like any Qt
// Quick program: bench_empty_window, an empty Qt Quick Window; and
// bench_controls_window, an ApplicationWindow of Qt Quick Controls (Basic) with
// a StackView showing one page of labels and buttons. Each prints "frame" once
// its first frame is swapped and runs on until it is ended, so that its memory
// can be read like Kestrune's.
//   bench_empty_window [WIDTH HEIGHT]
//   bench_controls_window [WIDTH HEIGHT]
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef FLOOR_CONTROLS
constexpr const char* kWindowQml = R"(
import QtQuick
import QtQuick.Controls.Basic
ApplicationWindow {
    width: %1
    height: %2
    visible: true
    StackView {
        anchors.fill: parent
        initialItem: Page {
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 520)
                spacing: 12
                Label {
                    width: parent.width
                    text: "Zero trace. Zero logs."
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.bold: true
                    font.pixelSize: 26
                }
                Label {
                    width: parent.width
                    text: "Secure connection"
                    horizontalAlignment: Text.AlignHCenter
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Connect"
                    highlighted: true
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Settings"
                    flat: true
                }
                Label {
                    width: parent.width
                    text: "v1.0.0"
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 12
                }
            }
        }
    }
}
)";
#else
constexpr const char* kWindowQml = "import QtQuick\nWindow { width: %1; height: %2; visible: true }";
#endif

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    QQmlApplicationEngine engine;
    engine.loadData(QString::fromLatin1(kWindowQml).arg(width).arg(height).toUtf8());
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::puts("frame");
            std::fflush(stdout);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return QGuiApplication::exec();
}
