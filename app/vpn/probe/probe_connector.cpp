/*
 * Creates sockets set up for a direct connection and starts their attempts without waiting for
 * them.
 */
#include "app/vpn/probe/probe_connector.h"

#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>

namespace app {

ProbeConnector::ProbeConnector(QList<QSslCertificate> caCertificates)
    : caCertificates_(std::move(caCertificates)) {}

ProbeConnector::~ProbeConnector() = default;

std::unique_ptr<QSslSocket> ProbeConnector::createSocket() {
    auto socket = std::make_unique<QSslSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    if (!caCertificates_.isEmpty()) {
        // sslConfiguration returns a copy, so the changed one has to be set back.
        auto config = socket->sslConfiguration();
        config.setCaCertificates(caCertificates_);
        socket->setSslConfiguration(config);
    }
    return socket;
}

// Only the plain connection starts here; the TLS handshake is left to the caller.
void ProbeConnector::startConnection(QSslSocket& socket, const std::string& host, std::uint16_t port) {
    socket.connectToHost(QString::fromStdString(host), port);
}

}  // namespace app
