#include "app/api/tls_trust.h"

#include "kestrune/settings.h"

#include <QFile>
#include <QSslCertificate>

namespace app {

const QSslConfiguration& apiSslConfiguration() {
    static const QSslConfiguration config = [] {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        const QString path = QString::fromUtf8(settings::kDevCaCertPath);
        if (!path.isEmpty() && QFile::exists(path)) c.addCaCertificates(path);
        return c;
    }();
    return config;
}

}  // namespace app
