#pragma once
// What the dashboard page and the app shell are given by the app entry: the
// dashboard's services and the API provider whose account the page shows.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "app/api/provider/api_provider.h"
#include "app/screens/dashboard/dashboard_services.h"

namespace app {

class DashboardContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    DashboardContext(DashboardServices services, ApiProvider* api, QObject* parent = nullptr);
    ~DashboardContext() override;

    const DashboardServices& services() const { return services_; }
    ApiProvider* api() const { return api_.data(); }

private:
    DashboardServices services_;
    QPointer<ApiProvider> api_;
};

}  // namespace app
