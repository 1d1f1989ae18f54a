/*
 * Collects the host names in the build's settings and redirects each to a local port. Names come
 * from whole URLs, from comma-separated lists and from a pattern filled with labels, and pass
 * through one filter that drops empty and repeated ones before they are mapped.
 */
#include "app/entry/dev_backend_hosts.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "app/api/pooled_http_client.h"
#include "kestrune/settings.h"

namespace app {

namespace {

// Text without a scheme, such as "name/path", parses as a path and yields an empty host, which the
// collector drops.
std::string hostOf(const QString& url) { return QUrl(url).host().toStdString(); }

QStringList listOf(const char* text) { return QString::fromUtf8(text).split(',', Qt::SkipEmptyParts); }

}  // namespace

std::vector<std::string> devBackendHostNames() {
    std::vector<std::string> names;
    auto add = [&names](std::string name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    add(hostOf(settings::kInitialBaseUrl));
    for (const QString& label : listOf(settings::kDevApiLabels))
        add(hostOf(QString::fromUtf8(settings::kBaseUrlPattern).replace("{label}", label.trimmed())));
    add(hostOf(settings::kTraceServiceUrl));
    add(hostOf(settings::kSignpostUrl));
    // Added as it stands, so this setting has to be a bare host name, not a URL.
    add(settings::kRawContentHost);
    add(hostOf(settings::kCdnMirrorBase));
    add(hostOf(settings::kCardProcessorUrl));
    for (const QString& mirror : listOf(settings::kProxyMirrors)) add(hostOf(mirror.trimmed()));
    return names;
}

void mapDevBackendHosts(int port) {
    if (port <= 0) return;
    for (const auto& name : devBackendHostNames()) mapHostForTests(name, "127.0.0.1", port);
}

}  // namespace app
