#pragma once
// What the support and notice pages are given by the app entry: the API
// provider they read and load through, support's data (the notices, and the
// cache of tickets and when each was last seen),
// the router, the messenger for their toasts and the catalogue in force.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "app/screens/support/support_data.h"

namespace app {

class ApiProvider;
class AppLocalizations;
class AppRouter;
class LocalizationScope;
class OstrelMessenger;

class SupportContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    SupportContext(ApiProvider* api, SupportData* data, AppRouter* router, OstrelMessenger* messenger,
                   const LocalizationScope* l10n, QObject* parent = nullptr);
    ~SupportContext() override;

    ApiProvider* api() const;
    SupportData* data() const;
    SupportCache* cache() const;
    AppRouter* router() const;
    OstrelMessenger* messenger() const;
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;

private:
    QPointer<ApiProvider> api_;
    QPointer<SupportData> data_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<const LocalizationScope> l10n_;
};

}  // namespace app
