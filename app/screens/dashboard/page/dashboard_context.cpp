/*
 * Stores the services and API provider the dashboard is given; ownership of the object follows the
 * QObject parent.
 */
#include "app/screens/dashboard/page/dashboard_context.h"

#include "app/api/provider/api_provider.h"

namespace app {

DashboardContext::DashboardContext(DashboardServices services, ApiProvider* api, QObject* parent)
    : QObject(parent), services_(std::move(services)), api_(api) {}

DashboardContext::~DashboardContext() = default;

}  // namespace app
