#pragma once
// Development builds only: a local socket through which a test drives the
// window as a user would. One JSON request per line, one JSON reply per line:
//   {"op":"list"[,"root":R]} {"ok":true,"items":[{"objectName","class","visible","enabled"[,"text"]}]}
//   {"op":"get","name":N[,"properties":[P]]} {"ok":true,"item":{... "x","y","width","height" (window
//   coordinates), P...}}
//   {"op":"click","name":N}                  {"ok":true,"x":X,"y":Y}: press and release at the item's centre
//   {"op":"press","name":N}                  {"ok":true,"x":X,"y":Y}: press and hold there (a long press)
//   {"op":"release"}                         {"ok":true}: let go where the last press was
//   {"op":"scroll","name":N,"steps":S}      {"ok":true,"x":X,"y":Y}: S turns of the mouse wheel over the
//   item's
//                                            part inside the window; positive S scrolls the content up
//                                            (towards its end)
//   {"op":"screenshot","path":"/abs.png"}    {"ok":true,"width":W,"height":H}
//   {"op":"close"}                           {"ok":true}, then the window closes as by its close button
// Anything else answers {"ok":false,"error":"..."}. Waiting is the client's job.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <filesystem>
#include <optional>

#include "base/json.h"

class QLocalServer;
class QLocalSocket;
class QQuickWindow;

namespace host {

// "<data root>/driver.sock", in the user's private data folder.
std::filesystem::path driverSocketPath();

class WindowDriver : public QObject {
public:
    explicit WindowDriver(QQuickWindow* window, QObject* parent = nullptr);

    // Listens on `path`, user-only; false (logged) when it cannot.
    bool listen(const std::filesystem::path& path = driverSocketPath());
    // The reply to one request.
    base::Json answer(const base::Json& request);

private:
    void accept();
    void serve(QLocalSocket* socket);

    QPointer<QQuickWindow> window_;
    QLocalServer* server_;
    bool answering_ = false;
    std::optional<QPoint> held_;  // where a "press" holds the mouse down
};

}  // namespace host
