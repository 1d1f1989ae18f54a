// Requests per second through RootClient against the local development backend,
// beside the same requests sent by a bare QNetworkAccessManager in the same run:
// the pipeline's overhead as a ratio of the two.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include "app/api/network_manager.h"
#include "app/api/root_client.h"
#include "app/api/tls_trust.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace {

testsupport::DevBackend* backend = nullptr;

void setUp() {
    if (backend) return;
    backend = new testsupport::DevBackend();
    for (const auto& name : testsupport::loopbackNames())
        app::mapHostForTests(name, "127.0.0.1", backend->port());
    app::NetworkManager::instance().setBaseUrl(backend->apiBaseUrl());
    app::RootClient::instance().setRoomId();
}

void BM_RootClient(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        auto r = testsupport::run(app::RootClient::instance().sendJson("/public/server", "GET"));
        if (r.code != 0) state.SkipWithError(r.message.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RootClient)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareQnam(benchmark::State& state) {
    setUp();
    QNetworkAccessManager qnam;
    qnam.setProxy(QNetworkProxy::NoProxy);
    const QUrl url(QString::fromStdString(backend->baseUrl("127.0.0.1") + "/v1/public/server"));
    for (auto _ : state) {
        QNetworkRequest req(url);
        req.setSslConfiguration(app::apiSslConfiguration());
        req.setRawHeader("Host", "api.dev.test");
        req.setPeerVerifyName("api.dev.test");
        QNetworkReply* reply = qnam.get(req);
        testsupport::waitUntil([&] { return reply->isFinished(); });
        if (reply->error() != QNetworkReply::NoError) state.SkipWithError("request failed");
        reply->readAll();
        reply->deleteLater();
    }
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
