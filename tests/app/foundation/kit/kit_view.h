#pragma once
// A window on the offscreen platform with a piece of QML that imports the kit,
// the kit's catalogue and counted haptics, and helpers to find items by
// objectName (popups included) and to click them.
#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <map>
#include <memory>

#include "app/foundation/kit/kit_services.h"
#include "app/l10n/localization_scope.h"

namespace kittest {

class KitView {
public:
    // `qml` is the body of the root item (imports are added); `locale` the catalogue's.
    explicit KitView(const QByteArray& qml, QSize size = {420, 760}, const char* locale = "en");
    ~KitView();

    QQuickWindow& window() { return *window_; }
    QQuickItem* root() const { return root_; }
    QQmlEngine& engine() { return *engine_; }
    // The catalogue the kit's services name.
    app::LocalizationScope& scope() { return *scope_; }

    // The first visible-or-not item with this objectName anywhere in the window.
    QQuickItem* find(const QString& objectName) const;
    QPoint centreOf(const QQuickItem* item) const;
    void click(const QQuickItem* item);
    void clickAt(QPoint at);
    // Key clicks, one per character, into the focused item.
    void type(const char* text);
    // Lets the scene render and animations take a step.
    void settle();
    QImage grab();
    // Saves a grab as <build>/screenshots/<name>.png and answers the image.
    QImage screenshot(const QString& name);

    int haptics(app::kit::Haptic kind) const;

private:
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    app::LocalizationScope* scope_ = nullptr;
    QQuickItem* root_ = nullptr;
    std::shared_ptr<std::map<app::kit::Haptic, int>> haptics_;
};

}  // namespace kittest
