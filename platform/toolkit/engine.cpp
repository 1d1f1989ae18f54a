#include "platform/toolkit/engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace platform::toolkit {

Engine::Engine(Mode mode, QObject* parent)
    : QObject(parent), messengers_(new MessengerPair(this)), qml_(std::make_unique<QQmlEngine>()) {
    // Qt 6.4 does not search the resource prefix of compiled QML modules by itself.
    qml_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (mode == Mode::Windowed) {
        view_ = std::make_unique<QQuickWindow>();
        // Asynchronous creation goes on in the time the window's frames leave.
        qml_->setIncubationController(view_->incubationController());
    }
}

Engine::~Engine() {
    // Items made by the QML engine go before it, the window before its items' engine.
    if (root_) delete root_.data();
    view_.reset();
    qml_.reset();
}

QQuickItem* Engine::rootItem() const { return static_cast<QQuickItem*>(root_.data()); }

void Engine::setRootItem(QQuickItem* item) {
    if (rootItem() == item) return;
    root_ = item;
    if (item && view_) {
        item->setParentItem(view_->contentItem());
        item->setSize(view_->size());
        connect(view_.get(), &QQuickWindow::widthChanged, item, [this] {
            if (auto* root = rootItem()) root->setWidth(view_->width());
        });
        connect(view_.get(), &QQuickWindow::heightChanged, item, [this] {
            if (auto* root = rootItem()) root->setHeight(view_->height());
        });
    }
    emit rootItemChanged();
}

base::Result<int> Engine::runLibrary(const QString& path) {
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) return base::Result<int>::failure(library->errorString().toStdString());
    auto entry = reinterpret_cast<AppEntry>(library->resolve(kAppEntrySymbol));
    if (!entry)
        return base::Result<int>::failure("no entry point " + std::string(kAppEntrySymbol) + " in " +
                                          path.toStdString());
    library_ = std::move(library);
    return run(entry);
}

int Engine::run(AppEntry entry) { return entry(this); }

}  // namespace platform::toolkit
