// Requests per second through RootClient against the local development backend,
// beside the same requests sent by a bare QNetworkAccessManager in the same run:
// the pipeline's overhead as a ratio of the two. Each request runs the event loop
// until its own end quits it, so neither half pays for a poll.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <string>

#include "app/api/network_manager.h"
#include "app/api/root_client.h"
#include "app/api/tls_trust.h"
#include "tests/support/backend/backend_fixture.h"

namespace {

using namespace std::chrono_literals;

testsupport::DevBackend* backend = nullptr;

// Each runs the event loop until the work's own end quits it, at most 20 s; true when it ended.
bool finishes(const base::Shared<app::ApiResponse<base::Json>>& request) {
    if (request.done()) return true;
    QEventLoop loop;
    request.onDone([alive = QPointer<QEventLoop>(&loop)] {
        if (alive) alive->quit();
    });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    return request.done();
}

bool finishes(QNetworkReply* reply) {
    if (reply->isFinished()) return true;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->isFinished();
}

void setUp() {
    if (backend) return;
    backend = new testsupport::DevBackend();
    for (const auto& name : testsupport::loopbackNames())
        app::mapHostForTests(name, "127.0.0.1", backend->port());
    app::NetworkManager::instance().setBaseUrl(backend->apiBaseUrl());
    app::RootClient::instance().setRoomId();
}

// One request through RootClient; null when it went well, else why not.
const char* rootClientRequest() {
    static std::string why;
    base::Shared<app::ApiResponse<base::Json>> request(
        app::RootClient::instance().sendJson("/public/server", "GET"));
    if (!finishes(request)) return "the request did not finish";
    if (request.failed()) return "the request failed";
    if (request.peek()->code == 0) return nullptr;
    why = request.peek()->message;
    return why.c_str();
}

void BM_RootClient(benchmark::State& state) {
    setUp();
    // Untimed: the first request also opens the connection and its TLS session.
    if (const char* why = rootClientRequest()) return state.SkipWithError(why);
    for (auto _ : state)
        if (const char* why = rootClientRequest()) return state.SkipWithError(why);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RootClient)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareQnam(benchmark::State& state) {
    setUp();
    QNetworkAccessManager qnam;
    qnam.setProxy(QNetworkProxy::NoProxy);
    const QUrl url(QString::fromStdString(backend->baseUrl("127.0.0.1") + "/v1/public/server"));
    const auto get = [&] {
        QNetworkRequest req(url);
        req.setSslConfiguration(app::apiSslConfiguration());
        req.setRawHeader("Host", "api.dev.test");
        req.setPeerVerifyName("api.dev.test");
        QNetworkReply* reply = qnam.get(req);
        const bool ok = finishes(reply) && reply->error() == QNetworkReply::NoError;
        reply->readAll();
        reply->deleteLater();
        return ok;
    };
    // Untimed, as for RootClient: the connection and its TLS session.
    if (!get()) return state.SkipWithError("request failed");
    for (auto _ : state)
        if (!get()) return state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareQnam)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete backend;
    return 0;
}
