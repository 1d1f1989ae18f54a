#pragma once
#include <QSslConfiguration>

namespace app {

// The system's trust store plus, in development builds, the development
// backend's certificate authority. Certificate checks are never switched off.
const QSslConfiguration& apiSslConfiguration();

}  // namespace app
