#pragma once
#include <QSslConfiguration>
#include <QString>

namespace app {

// The system's trust store plus, in development builds, the development
// backend's certificate authority. Certificate checks are never switched off.
const QSslConfiguration& apiSslConfiguration();

// Builds apiSslConfiguration() on a pooled thread; a first request that comes
// before it is done waits for it instead of building it again.
void prepareApiSslConfiguration();

// The same for a build with `devbackendPort` (0: a release build, which trusts
// the system's store alone) and the development CA at `devCaPath`.
QSslConfiguration makeApiSslConfiguration(long long devbackendPort, const QString& devCaPath);

}  // namespace app
