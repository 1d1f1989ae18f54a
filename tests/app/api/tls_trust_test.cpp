/*
 * Checks when the API's TLS configuration carries the development CA: only a non-zero port
 * together with a certificate path adds it, and without them the configuration keeps Qt's default
 * CA list.
 */
#include "app/api/tls_trust.h"

#include <gtest/gtest.h>

#include <QSslCertificate>

#include "kestrune/settings.h"

namespace {

bool trusts(const QSslConfiguration& config, const QSslCertificate& ca) {
    return config.caCertificates().contains(ca);
}

TEST(TlsTrust, TheDevelopmentCaIsTrustedOnlyByDevelopmentBuilds) {
    const QString path = QString::fromUtf8(settings::kDevCaCertPath);
    const auto loaded = QSslCertificate::fromPath(path);
    // A missing or unreadable file gives an empty list, on which front() would be undefined, so
    // this has to be a fatal check.
    ASSERT_EQ(loaded.size(), 1) << settings::kDevCaCertPath;
    const QSslCertificate& ca = loaded.front();

    EXPECT_TRUE(trusts(app::makeApiSslConfiguration(8443, path), ca));
    EXPECT_FALSE(trusts(app::makeApiSslConfiguration(0, path), ca));  // a release build
    EXPECT_FALSE(trusts(app::makeApiSslConfiguration(8443, QString()), ca));
    // The system's store stays in every build.
    EXPECT_EQ(app::makeApiSslConfiguration(0, path).caCertificates(),
              QSslConfiguration::defaultConfiguration().caCertificates());
}

}  // namespace
