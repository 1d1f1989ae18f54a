#pragma once
// What the landing page is given by the app entry: the API layer's services for
// it, the settings (version label, warm start), the router it leaves by and the
// catalogue in force.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <memory>

#include "app/api/membership/membership_cache.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/l10n/localization_scope.h"

namespace app {

class AppLocalizations;
class LandingServices;
class MembershipCache;
class LocalizationScope;

class LandingContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    LandingContext(std::shared_ptr<LandingServices> services, SettingsStore* settings,
                   MembershipCache* membership, AppRouter* router, const LocalizationScope* l10n,
                   QObject* parent = nullptr);
    ~LandingContext() override;

    const std::shared_ptr<LandingServices>& services() const { return services_; }
    SettingsStore* settings() const { return settings_.data(); }
    // The stored membership a warm start looks for.
    MembershipCache* membership() const { return membership_.data(); }
    AppRouter* router() const { return router_.data(); }
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;

private:
    std::shared_ptr<LandingServices> services_;
    QPointer<SettingsStore> settings_;
    QPointer<MembershipCache> membership_;
    QPointer<AppRouter> router_;
    QPointer<const LocalizationScope> l10n_;
};

}  // namespace app
