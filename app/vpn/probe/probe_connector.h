#pragma once
// Where probe sockets come from: the real one connects on the network; a test
// installs one that never connects, or one that watches every socket it makes.
#include <QList>
#include <QSslCertificate>
#include <cstdint>
#include <memory>
#include <string>

class QSslSocket;

namespace app {

class ProbeConnector {
public:
    // `caCertificates`: the roots a TLS probe trusts; empty means the system's.
    explicit ProbeConnector(QList<QSslCertificate> caCertificates = {});
    virtual ~ProbeConnector();

    // A socket that bypasses every proxy (a probe measures the direct path),
    // ready for a connection attempt and a TLS handshake with full checks.
    virtual std::unique_ptr<QSslSocket> createSocket();
    // Starts the attempt (the name lookup happens here); the socket reports
    // connected() or errorOccurred().
    virtual void startConnection(QSslSocket& socket, const std::string& host, std::uint16_t port);

private:
    QList<QSslCertificate> caCertificates_;
};

}  // namespace app
