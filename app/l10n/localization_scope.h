#pragma once
// Where screens find the catalogue in force: a scope above them in the object tree,
// which QML also reads texts from.
#include "app/l10n/app_localizations.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace app {

class LocalizationScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString localeName READ localeName NOTIFY localizationsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localizationsChanged)

public:
    explicit LocalizationScope(QObject* parent = nullptr);

    const AppLocalizations* localizations() const { return current_.get(); }
    LocalizationsPtr sharedLocalizations() const { return current_; }
    QString localeName() const;
    // The catalogue in force is of a language written from the right.
    bool rightToLeft() const;

    // Loads the catalogue of a locale through the delegate. An unchanged locale keeps
    // its object; an unsupported one leaves the scope as it was and answers false.
    QCoro::Task<bool> load(AppLocale locale);

    // For QML: a message by name with its arguments in order (numbers as integers,
    // anything else by its text). Empty when no catalogue is loaded or the name is unknown.
    Q_INVOKABLE QString text(const QString& name, const QVariantList& args = {}) const;

signals:
    void localizationsChanged();

private:
    LocalizationsPtr current_;
    std::optional<AppLocale> locale_;
};

// The catalogue of the nearest scope at or above `context` (through visual parents
// for items, object parents otherwise); a scope counts as above the object it is a
// direct child of. nullptr when there is none or it has loaded nothing.
const AppLocalizations* findLocalizations(const QObject* context);

}  // namespace app
