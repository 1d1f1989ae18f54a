/*
 * Shows notices as small Qt Quick windows and opens URLs through the desktop. A notice is compiled
 * from the QML text below in an engine of its own, attached to one of the application's windows
 * and left to itself: presentNotice returns at once, and closing the window frees both window and
 * engine.
 */
#include "host/user_notifier.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include "base/log.h"

namespace host {

namespace {

// The heading and message are required properties, so they must be passed at creation. Plain text
// format shows any markup in them literally. The height follows the wrapped text plus the two 20
// pixel margins: content 120 high makes a window of 160.
constexpr const char* kNoticeQml = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

Window {
    id: notice
    objectName: "host-notice"
    required property string heading
    required property string message
    flags: Qt.Sheet
    modality: Qt.WindowModal
    width: 460
    height: content.implicitHeight + 40
    title: heading

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
        Label {
            objectName: "host-notice-title"
            Layout.fillWidth: true
            text: notice.heading
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: true
        }
        Label {
            objectName: "host-notice-message"
            Layout.fillWidth: true
            text: notice.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "host-notice-ok"
            Layout.alignment: Qt.AlignRight
            text: "OK"
            onClicked: notice.close()
        }
    }
}
)";

QWindow* noticeParent() {
    if (QWindow* key = QGuiApplication::focusWindow()) return key;
    const auto all = QGuiApplication::topLevelWindows();
    // Without a focused window a visible one is preferred, since a sheet on a hidden window would
    // not be seen; a hidden one is the last resort.
    for (QWindow* w : all)
        if (w->isVisible()) return w;
    return all.isEmpty() ? nullptr : all.first();
}

}  // namespace

bool QtUserNotifier::presentNotice(const std::string& title, const std::string& message) {
    QWindow* parent = noticeParent();
    if (!parent) return false;
    // Its own engine: the notice must not depend on App's, and it is rare.
    auto* engine = new QQmlEngine;
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(engine);
    component.setData(kNoticeQml, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{"heading", QString::fromStdString(title)}, {"message", QString::fromStdString(message)}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    // Creation may have failed, or made a root that is not a window; in the second case the object
    // still has to be deleted, before its engine.
    if (!window) {
        base::logError("HostBridge", "cannot show a notice: " + component.errorString().toStdString());
        delete made;
        delete engine;
        return false;
    }
    // Set before show(), because the sheet and its window modality relate to this parent.
    window->setTransientParent(parent);
    // Closed: the window goes first, then the engine it was made in.
    QObject::connect(window, &QWindow::visibleChanged, window, [window, engine](bool visible) {
        // The signal also fires with true when the window is first shown. Deletion is deferred
        // because this runs inside the window's own signal.
        if (visible) return;
        window->deleteLater();
        engine->deleteLater();
    });
    window->show();
    return true;
}

bool SystemUrlOpener::openUrl(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // Strict parsing accepts relative references too: "page.html" is valid but has no scheme, so
    // it is refused here.
    if (!parsed.isValid() || parsed.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(parsed);
}

Desktop Desktop::system() {
    return Desktop{
        std::make_shared<QtUserNotifier>(),
        std::make_shared<SystemUrlOpener>(),
        QOperatingSystemVersion::current() >= QOperatingSystemVersion(QOperatingSystemVersion::MacOS, 15),
    };
}

}  // namespace host
