// App talks to the backend through Qt's TLS: the development CA must satisfy
// Qt's own certificate and host-name checks, not only OpenSSL's.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include "base/json.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace {

using testsupport::BackendSuite;

// Replaces the CA list instead of adding to it, so a certificate that chains to some system root
// cannot make these tests pass. VerifyPeer makes a bad chain or a wrong host name fail the
// connection.
QSslConfiguration trustingDevCa() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // fromPath() reports a missing or unreadable file as an empty list, not as an error.
    config.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(testsupport::devCaPath())));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

class QtClientTest : public BackendSuite {};

TEST_F(QtClientTest, QtVerifiesEveryMappedNameAndRefusesOthers) {
    // With no CA loaded every handshake would fail, and the refusal expected at the end would pass
    // for the wrong reason.
    ASSERT_FALSE(trustingDevCa().caCertificates().isEmpty());
    auto handshake = [&](const std::string& name) {
        QSslSocket socket;
        socket.setSslConfiguration(trustingDevCa());
        // Connect to loopback, verify as the name: what App's resolver hook does.
        socket.connectToHostEncrypted("127.0.0.1", static_cast<quint16>(backend().port()),
                                      QString::fromStdString(name));
        // False covers a failed verification as well as the 5 second timeout; no error is ignored
        // on the socket.
        return socket.waitForEncrypted(5000);
    };
    // The indexes need at least five mirror hosts and one node name.
    for (const std::string& name : std::vector<std::string>{
             devbackend::traceHost(), devbackend::signpostHost(), devbackend::rawHost(),
             devbackend::cdnHost(), devbackend::mirrorHosts()[4], devbackend::apiHost("edge-01"),
             devbackend::nodeHost(devbackend::nodeNames()[0]), std::string("localhost")})
        EXPECT_TRUE(handshake(name)) << name;
    // The same port has just served the listed names, so a refusal here points at the name, not at
    // an unreachable backend.
    EXPECT_FALSE(handshake(devbackend::apiHost("unlisted")));
}

TEST_F(QtClientTest, NetworkAccessManagerReadsTheProbeOverVerifiedTls) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString("https://127.0.0.1:%1/v1/ed25519.pub").arg(backend().port())));
    request.setSslConfiguration(trustingDevCa());
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = manager.get(request);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const auto body = base::parseJson(reply->readAll().toStdString());
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["code"], 0);
    reply->deleteLater();
    // Requests are recorded under the route without its "/v1" prefix.
    EXPECT_EQ(backend()->requestsTo("GET /ed25519.pub").at(0).header("Accept"), "application/json");
}

TEST_F(QtClientTest, BodilessPostsAndDeletesReachTheirRoutes) {
    QNetworkAccessManager manager;
    // Gives the envelope's code, or a null Json when the body does not parse, which equals none of
    // the expected numbers.
    auto send = [&](const QByteArray& verb, const QString& path) {
        QNetworkRequest request(QUrl(QString("https://127.0.0.1:%1/v1%2").arg(backend().port()).arg(path)));
        request.setSslConfiguration(trustingDevCa());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.sendCustomRequest(request, verb, QByteArray());
        EXPECT_TRUE(testsupport::waitUntil([&] { return reply->isFinished(); }));
        const auto body = base::parseJson(reply->readAll().toStdString());
        reply->deleteLater();
        return body ? (*body)["code"] : base::Json();
    };
    // No request carries a token, so 401 comes from routes that want a login, while the public one
    // answers 0.
    EXPECT_EQ(send("POST", "/member"), 401);
    EXPECT_EQ(send("POST", "/public/bonus"), 0);
    EXPECT_EQ(send("DELETE", "/device/x"), 401);
    EXPECT_EQ(send("PUT", "/confirm/order/x"), 401);
}

}  // namespace
