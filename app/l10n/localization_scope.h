#pragma once
// The catalogue in force: the app root holds one for the process and hands it to
// whatever shows texts; QML reads texts from it too.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

#include "app/l10n/app_localizations.h"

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

}  // namespace app
