/*
 * Builds a live window around a QML snippet and drives it with synthesised input for the kit
 * tests. The constructor prepares engine, window and loaded catalogue, then creates the component
 * in two halves so that the kit has its services before the bindings run. The input helpers work
 * in scene coordinates and settle afterwards, so a caller can check the outcome at once. Trouble
 * during set-up is recorded as a test failure and not thrown, so root() is null after a snippet
 * that does not compile.
 */
#include "kit_view.h"

#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QSGRendererInterface>
#include <QTest>

#include "app/foundation/kit/kit.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

Q_IMPORT_QML_PLUGIN(Kestrune_KitPlugin)

namespace kittest {

KitView::KitView(const QByteArray& qml, QSize size, const char* locale)
    : haptics_(std::make_shared<std::map<app::kit::Haptic, int>>()) {
    // The graphics API has to be chosen before the first window of the process exists; the static
    // runs this once, for the first view.
    static const bool software = [] {
        // Grabs of the software renderer are the same on every machine.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)software;
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(size);
    scope_ = new app::LocalizationScope(window_.get());
    const QString tag = QString::fromLatin1(locale);
    // "pt_BR" splits into "pt" and "BR", while "en" gives one part and so an empty region. A split
    // yields at least one part, so parts[0] exists.
    const QStringList parts = tag.split(u'_');
    app::AppLocale appLocale(parts[0].toStdString(),
                             parts.size() > 1 ? parts[1].toStdString() : std::string());
    EXPECT_TRUE(testsupport::run(scope_->load(appLocale)));

    QQmlComponent component(engine_.get());
    component.setData(
        "import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Layouts\nimport Kestrune.Kit\n" + qml,
        QUrl(QStringLiteral("qrc:/kittest/View.qml")));
    // The kit's services before the first bindings run, as the app root gives them.
    QObject* made = component.beginCreate(engine_->rootContext());
    if (!made) ADD_FAILURE() << component.errorString().toStdString();
    if (app::kit::Kit* kit = app::kit::Kit::of(engine_.get())) {
        app::kit::KitServices services;
        // The lambda holds its own share of the counts, because haptics_ is destroyed before the
        // window and the engine.
        services.haptic = [counts = haptics_](app::kit::Haptic h) { ++(*counts)[h]; };
        services.localizations = scope_;
        kit->setServices(std::move(services));
    } else {
        ADD_FAILURE() << "no Kit singleton";
    }
    root_ = qobject_cast<QQuickItem*>(made);
    if (root_) {
        // This sets the visual parent only; ownership stays here, hence the delete in the
        // destructor. The size is set before completion, so completion handlers already see it.
        root_->setParentItem(window_->contentItem());
        root_->setSize(window_->size());
    }
    if (made) component.completeCreate();
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->requestActivate();
    testsupport::waitUntil([this] { return window_->isActive(); }, std::chrono::milliseconds(2000));
    settle();
}

// The root goes while its window and engine still live; the members then follow in reverse order,
// window before engine.
KitView::~KitView() { delete root_; }

QQuickItem* KitView::find(const QString& objectName) const {
    return testsupport::findItem(window_->contentItem(), objectName);
}

QPoint KitView::centreOf(const QQuickItem* item) const {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void KitView::click(const QQuickItem* item) {
    EXPECT_TRUE(item);
    if (item) clickAt(centreOf(item));
}

void KitView::clickAt(QPoint at) {
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void KitView::type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window_.get(), *c);
    settle();
}

void KitView::settle() {
    // One frame through and posted events handled; nothing waits for a time.
    testsupport::nextFrame(window_.get());
    QCoreApplication::processEvents();
}

QImage KitView::grab() {
    settle();
    return window_->grabWindow();
}

QImage KitView::screenshot(const QString& name) {
    QImage image = grab();
    const char* bin = std::getenv("KESTRUNE_BINARY_DIR");
    const QDir dir(QString::fromLocal8Bit(bin ? bin : ".") + QStringLiteral("/screenshots"));
    QDir().mkpath(dir.path());
    EXPECT_TRUE(image.save(dir.filePath(name + QStringLiteral(".png"))));
    return image;
}

int KitView::haptics(app::kit::Haptic kind) const {
    // A lookup by find adds no entry, so a kind that never fired answers 0 and the map stays as it
    // was.
    const auto it = haptics_->find(kind);
    return it == haptics_->end() ? 0 : it->second;
}

}  // namespace kittest
