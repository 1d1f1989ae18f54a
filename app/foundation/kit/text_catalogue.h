#pragma once
// The catalogue in force for QML's generated Texts singleton (Texts.qml), as the
// Kit of the engine names it. It follows the Kit to another catalogue and the
// catalogue to another language, and counts each in `revision`: every text of
// Texts passes the revision it read, so a binding using it runs again then.
#include <QtQml/qqmlregistration.h>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QJSEngine;
class QQmlEngine;

namespace app {
class LocalizationScope;
}

namespace app::kit {

class Kit;

class TextCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static TextCatalogue* create(QQmlEngine* engine, QJSEngine*);
    ~TextCatalogue() override;

    int revision() const { return revision_; }
    // A plain message by its place in the catalogue; empty while no catalogue is in force.
    Q_INVOKABLE QString text(int id, int revision) const;
    // A message of its arguments in order (whole numbers as integers, anything else by its text).
    Q_INVOKABLE QString format(int id, const QVariantList& args, int revision) const;

signals:
    void changed();

private:
    explicit TextCatalogue(QQmlEngine* engine);
    void follow();
    void bump();

    QPointer<Kit> kit_;
    const LocalizationScope* scope_ = nullptr;
    QMetaObject::Connection languageWatch_;
    int revision_ = 0;
};

}  // namespace app::kit
