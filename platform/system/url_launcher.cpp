#include "platform/system/url_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace platform {

namespace {

std::shared_ptr<UrlLauncher>& installed() {
    static std::shared_ptr<UrlLauncher> launcher;
    return launcher;
}

}  // namespace

bool isLaunchableUrl(std::string_view url) {
    if (url.empty() || url.size() > 8192) return false;
    // Blanks and control characters never belong in an encoded URL.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    // The web and the share channels' own app links; never a file or a script.
    static const QStringList kSchemes{"https", "http", "whatsapp", "tg", "weixin"};
    return kSchemes.contains(scheme) && !parsed.host().isEmpty();
}

UrlLauncher& urlLauncher() {
    auto& launcher = installed();
    if (!launcher) launcher = std::make_shared<DesktopUrlLauncher>();
    return *launcher;
}

void setUrlLauncher(std::shared_ptr<UrlLauncher> launcher) { installed() = std::move(launcher); }

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(std::string url) {
    co_return isLaunchableUrl(url) &&
        !QStandardPaths::findExecutable(QString::fromStdString(opener_)).isEmpty();
}

QCoro::Task<bool> DesktopUrlLauncher::launch(std::string url) {
    if (!isLaunchableUrl(url)) co_return false;
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(opener_));
    if (program.isEmpty()) co_return false;
    // The URL is one argument of the program: no shell ever reads it.
    co_return QProcess::startDetached(program, QStringList{QString::fromStdString(url)});
}

QCoro::Task<bool> RecordingUrlLauncher::canLaunch(std::string url) { co_return isLaunchableUrl(url); }

QCoro::Task<bool> RecordingUrlLauncher::launch(std::string url) {
    if (!isLaunchableUrl(url)) co_return false;
    QFile file(QString::fromStdString(file_));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) co_return false;
    // A launchable URL holds no line break, so each line is one URL.
    const QByteArray line = QByteArray::fromStdString(url) + '\n';
    co_return file.write(line) == line.size();
}

QCoro::Task<bool> FakeUrlLauncher::canLaunch(std::string url) {
    asked.push_back(url);
    co_return canOpen&& isLaunchableUrl(url);
}

QCoro::Task<bool> FakeUrlLauncher::launch(std::string url) {
    if (!isLaunchableUrl(url)) co_return false;
    opened.push_back(url);
    co_return opens;
}

}  // namespace platform
