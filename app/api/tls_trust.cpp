#include "app/api/tls_trust.h"

#include <QFile>
#include <QSslCertificate>
#include <QThreadPool>

#include "kestrune/settings.h"

namespace app {

QSslConfiguration makeApiSslConfiguration(long long devbackendPort, const QString& devCaPath) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // The development CA's key sits in the build tree: only a build made to reach
    // the development backend may trust what it signs.
    if (devbackendPort > 0 && !devCaPath.isEmpty() && QFile::exists(devCaPath))
        c.addCaCertificates(devCaPath);
    return c;
}

const QSslConfiguration& apiSslConfiguration() {
    static const QSslConfiguration config = makeApiSslConfiguration(
        static_cast<long long>(settings::kDevbackendPort), QString::fromUtf8(settings::kDevCaCertPath));
    return config;
}

void prepareApiSslConfiguration() {
    QThreadPool::globalInstance()->start([] { (void)apiSslConfiguration(); });
}

}  // namespace app
