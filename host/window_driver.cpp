/*
 * Answers one-line JSON requests from a local socket by looking up named objects in a Qt Quick
 * window and sending it mouse, wheel and key events. listen() opens the socket, and accept() gives
 * each connection a buffer and a read handler that cuts out lines, passes each to answer() and
 * writes back the reply. answer() finds its targets through findNamed() and describes them through
 * summaryOf() and jsonOf(). Two things outlast a request: answering_, shared by all connections so
 * that requests never nest, and held_, which ties a "release" to an earlier "press".
 */
#include "host/window_driver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJSValue>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/log.h"
#include "platform/prefs/data_root.h"

namespace host {

namespace {

constexpr const char* kWindowDriverTag = "WindowDriver";
// A request longer than this is not one of ours: the connection is dropped.
constexpr qsizetype kMaxLine = 64 * 1024;

using base::Json;

Json failure(std::string error) { return Json{{"ok", false}, {"error", std::move(error)}}; }

std::string text(const QString& s) { return s.toStdString(); }

// Turns a property value into JSON. Nesting is cut at depth 4: anything deeper becomes null, which
// also ends the recursion on deeply nested script values.
Json jsonOf(const QVariant& value, int depth = 0) {
    if (!value.isValid() || value.isNull() || depth > 4) return nullptr;
    // A script value is unwrapped to a plain variant first and then goes through the same cases;
    // the unwrapping itself uses up one level of depth.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return jsonOf(value.value<QJSValue>().toVariant(), depth + 1);
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QVariantList: {
            Json list = Json::array();
            for (const QVariant& v : value.toList()) list.push_back(jsonOf(v, depth + 1));
            return list;
        }
        case QMetaType::QVariantMap: {
            Json map = Json::object();
            const QVariantMap m = value.toMap();
            for (auto it = m.begin(); it != m.end(); ++it)
                map[text(it.key())] = jsonOf(it.value(), depth + 1);
            return map;
        }
        default:
            break;
    }
    // An object reference is given by its objectName alone. Following its properties could lead
    // back to the same object.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        QObject* object = value.value<QObject*>();
        return object ? Json(text(object->objectName())) : Json(nullptr);
    }
    // Types without a case of their own, a URL for example, go out as their string form; what has
    // none becomes null.
    if (value.canConvert<QString>()) return text(value.toString());
    return nullptr;
}

// Every object of the window: the visual tree (which reaches repeated
// delegates and the overlay's popups) and each object's QObject children.
void collect(QObject* object, std::vector<QObject*>& out, std::unordered_set<QObject*>& seen) {
    // An item is often both a visual child and a QObject child, so the seen set keeps it from
    // being listed twice and stops any cycle.
    if (!object || !seen.insert(object).second) return;
    out.push_back(object);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems()) collect(child, out, seen);
    for (QObject* child : object->children()) collect(child, out, seen);
}

// The list is in depth-first order with the root first. It holds plain pointers, so use it before
// events run that could delete an object.
std::vector<QObject*> objectsUnder(QObject* root) {
    std::vector<QObject*> out;
    std::unordered_set<QObject*> seen;
    collect(root, out, seen);
    return out;
}

// For an item this is the effective state, so an item inside a hidden parent counts as hidden. For
// other objects a missing "visible" property reads as false.
bool visibleOf(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item->isVisible();
    return object->property("visible").toBool();
}

// Unlike visibility, a missing "enabled" property counts as enabled.
bool enabledOf(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item->isEnabled();
    const QVariant enabled = object->property("enabled");
    return !enabled.isValid() || enabled.toBool();
}

Json summaryOf(QObject* object) {
    Json entry{{"objectName", text(object->objectName())},
               {"class", object->metaObject()->className()},
               {"visible", visibleOf(object)},
               {"enabled", enabledOf(object)}};
    const QVariant value = object->property("text");
    // The "text" key is present only when the object has such a property, so a client can tell no
    // text from empty text.
    if (value.isValid()) entry["text"] = jsonOf(value);
    return entry;
}

// The first object of that name; a visible one before a hidden one.
QObject* findNamed(QObject* root, const QString& name) {
    QObject* hidden = nullptr;
    for (QObject* object : objectsUnder(root)) {
        if (object->objectName() != name) continue;
        if (visibleOf(object)) return object;
        // Keeps the first hidden match in case no visible one follows. With a hidden "ok" before a
        // visible "ok", the visible one is returned; with two hidden ones, the first.
        if (!hidden) hidden = object;
    }
    return hidden;
}

}  // namespace

std::filesystem::path driverSocketPath() { return platform::dataRoot() / "driver.sock"; }

WindowDriver::WindowDriver(QQuickWindow* window, QObject* parent)
    : QObject(parent), window_(window), server_(new QLocalServer(this)) {
    // The access option takes effect when the server starts to listen, so it is set here, before
    // listen() can run.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &WindowDriver::accept);
}

// The order matters: the folder must exist before the socket is made in it, and the old socket
// file must be gone, or the name would still be taken.
bool WindowDriver::listen(const std::filesystem::path& path) {
    // The folder is the user's own; the socket is user-only as well.
    if (auto folder = platform::makePrivateFolder(path.parent_path()); !folder) {
        base::logWarning(kWindowDriverTag, folder.error());
        return false;
    }
    const QString name = QString::fromStdString(path.string());
    QLocalServer::removeServer(name);  // a socket file left by a run that ended abruptly
    if (!server_->listen(name)) {
        base::logWarning(kWindowDriverTag,
                         "cannot listen on " + path.string() + ": " + text(server_->errorString()));
        return false;
    }
    base::logInfo(kWindowDriverTag, "listening on " + path.string());
    return true;
}

void WindowDriver::accept() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The buffer is shared with the handler so that an unfinished line survives from one
        // readyRead to the next.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            // A click processes events: a request arriving meanwhile waits for this one's reply.
            if (answering_) return;
            // The client may disconnect while answer() processes events, and the socket then
            // deletes itself; this pointer turns null in that case.
            QPointer<QLocalSocket> alive(socket);
            // One read can bring several lines. From "A\nB\nC" the loop answers A and B in turn
            // and leaves C in the buffer until its newline arrives.
            for (;;) {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf('\n');
                if (end < 0) {
                    // Bounds what a line without an end can hold in memory.
                    if (buffer->size() > kMaxLine) {
                        base::logWarning(kWindowDriverTag, "request line too long; connection dropped");
                        socket->abort();
                    }
                    return;
                }
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 1);
                auto request = base::parseJson(std::string_view(line.constData(), std::size_t(line.size())));
                answering_ = true;
                const Json reply = request ? answer(*request) : failure("malformed JSON");
                // Cleared before the early return below; otherwise a client that left during its
                // request would block every later one.
                answering_ = false;
                if (!alive) return;
                socket->write(QByteArray::fromStdString(base::dumpJson(reply) + "\n"));
                socket->flush();
                // The reply is flushed before the close is queued, so the client hears of it
                // first, and the window closes only after this handler has returned. A successful
                // reply also means that answer() found the window still there.
                if (request && request->is_object() && request->value("op", Json()) == "close" &&
                    reply.value("ok", false))
                    QMetaObject::invokeMethod(window_.data(), &QWindow::close, Qt::QueuedConnection);
            }
        });
    }
}

// Every problem in a request comes back as a failure reply. The checks run before the first
// indexed read, because indexing a const object by a missing key is not allowed.
Json WindowDriver::answer(const Json& request) {
    if (!request.is_object() || !request.contains("op") || !request["op"].is_string())
        return failure("a request is an object with a string \"op\"");
    if (!window_) return failure("no window");
    const std::string op = request["op"];
    // Missing, not a string and empty all give no value, so callers report them with one message.
    const auto nameField = [&](const char* key) -> std::optional<QString> {
        const auto it = request.find(key);
        if (it == request.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };

    if (op == "list") {
        QObject* root = window_->contentItem();
        if (request.contains("root")) {
            const auto name = nameField("root");
            if (!name) return failure("\"root\" must be a non-empty string");
            // The root is itself looked up from the content item, so it may lie anywhere in the
            // window, and it appears in its own list.
            root = findNamed(root, *name);
            if (!root) return failure("no object named " + text(*name));
        }
        Json items = Json::array();
        for (QObject* object : objectsUnder(root))
            if (!object->objectName().isEmpty()) items.push_back(summaryOf(object));
        return Json{{"ok", true}, {"items", std::move(items)}};
    }

    if (op == "release") {
        if (!held_) return failure("nothing is pressed");
        // The release goes to the stored point and not to the item, which may have moved or gone
        // since the press. The point is then cleared, so a second release fails.
        QTest::mouseRelease(window_.data(), Qt::LeftButton, Qt::NoModifier, *held_);
        held_.reset();
        return Json{{"ok", true}};
    }

    if (op == "get" || op == "click" || op == "press" || op == "scroll") {
        const auto name = nameField("name");
        if (!name) return failure("\"name\" must be a non-empty string");
        QObject* object = findNamed(window_->contentItem(), *name);
        if (!object) return failure("no object named " + text(*name));
        auto* item = qobject_cast<QQuickItem*>(object);

        if (op == "click" || op == "press") {
            if (!item) return failure(text(*name) + " is not an item");
            if (!item->isVisible()) return failure(text(*name) + " is not visible");
            // The centre in window coordinates: an item at (100, 40) of size 80 x 30 is pressed at
            // (140, 55).
            const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            // The far edges are excluded: in a window 800 wide, x may be 0 to 799.
            if (!QRect(QPoint(0, 0), window_->size()).contains(at))
                return failure(text(*name) + " is outside the window");
            // Through the window, so hit-testing picks the item a user's press would reach.
            if (op == "press") {
                QTest::mousePress(window_.data(), Qt::LeftButton, Qt::NoModifier, at);
                held_ = at;
            } else {
                QTest::mouseClick(window_.data(), Qt::LeftButton, Qt::NoModifier, at);
            }
            return Json{{"ok", true}, {"x", at.x()}, {"y", at.y()}};
        }

        if (op == "scroll") {
            if (!item) return failure(text(*name) + " is not an item");
            if (!item->isVisible()) return failure(text(*name) + " is not visible");
            const auto steps = request.find("steps");
            if (steps == request.end() || !steps->is_number_integer() || steps->get<int>() == 0 ||
                std::abs(steps->get<int>()) > 20)
                return failure("\"steps\" must be a whole number from -20 to 20, not 0");
            // Only the part inside the window counts, so a long list can be scrolled though its
            // own centre is outside. An item from y 100, 1000 high, in a window 600 high shows 500
            // of its height and gets the wheel at y 350, not at 600.
            const QRect shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect() &
                                QRect(QPoint(0, 0), window_->size());
            if (shown.isEmpty()) return failure(text(*name) + " is outside the window");
            const QPoint at = QRectF(shown).center().toPoint();
            // One wheel notch is 120 units; a positive turn (towards the user) moves the content up.
            const QPoint delta(0, -120 * steps->get<int>());
            QWheelEvent wheel(QPointF(at), QPointF(window_->mapToGlobal(at)), QPoint(), delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Flickable reads the turn's speed from the events' times.
            static const QElapsedTimer sinceStart = [] {
                QElapsedTimer t;
                t.start();
                return t;
            }();
            wheel.setTimestamp(static_cast<ulong>(sinceStart.elapsed()));
            QCoreApplication::sendEvent(window_.data(), &wheel);
            return Json{{"ok", true}, {"x", at.x()}, {"y", at.y()}};
        }

        Json entry = summaryOf(object);
        // Only items have geometry; for other objects the reply holds just the summary.
        if (item) {
            const QPointF origin = item->mapToScene(QPointF(0, 0));
            entry["x"] = origin.x();
            entry["y"] = origin.y();
            entry["width"] = item->width();
            entry["height"] = item->height();
        }
        if (request.contains("properties")) {
            const Json& names = request["properties"];
            if (!names.is_array()) return failure("\"properties\" must be a list of names");
            for (const Json& property : names) {
                if (!property.is_string() || property.get_ref<const std::string&>().empty())
                    return failure("\"properties\" must be a list of names");
                const std::string& key = property.get_ref<const std::string&>();
                // A requested property is written into the same entry, so one named "width" or
                // "text" replaces the value put there above. An unknown name gives null.
                entry[key] = jsonOf(object->property(key.c_str()));
            }
        }
        return Json{{"ok", true}, {"item", std::move(entry)}};
    }

    if (op == "type") {
        // Keys into the focused item, as a user types them (a click gives the focus).
        const auto it = request.find("text");
        // The limit counts UTF-8 bytes, while the loop below sends one press and release for each
        // UTF-16 unit. An empty text is accepted and sends nothing.
        if (it == request.end() || !it->is_string() || it->get_ref<const std::string&>().size() > 4096)
            return failure("\"text\" must be a string of at most 4096 bytes");
        for (const QChar c : QString::fromStdString(it->get<std::string>())) {
            // The key code is 0: the character travels only as the event's text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window_.data(), &press);
            QCoreApplication::sendEvent(window_.data(), &release);
        }
        return Json{{"ok", true}};
    }

    if (op == "screenshot") {
        const auto path = nameField("path");
        // The ending is compared case-sensitively, so ".PNG" is refused.
        if (!path || !std::filesystem::path(path->toStdString()).is_absolute() || !path->endsWith(".png"))
            return failure("\"path\" must be an absolute path to a .png file");
        const QImage image = window_->grabWindow();
        if (image.isNull()) return failure("the window gave no image");
        if (!image.save(*path, "PNG")) return failure("cannot write " + text(*path));
        // These are the image's pixels, which on a scaled screen are more than the window's own
        // units.
        return Json{{"ok", true}, {"width", image.width()}, {"height", image.height()}};
    }

    // Nothing is closed here: the read handler in accept() does it after sending this reply, so
    // calling answer() directly leaves the window open.
    if (op == "close") return Json{{"ok", true}};
    return failure("unknown op " + op);
}

}  // namespace host
