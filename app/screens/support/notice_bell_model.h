#pragma once
// The behaviour behind NoticeBell.qml, the dashboard header's bell: whether
// unread notices exist and how many, the way to "/notices", the unread count
// kept fresh (after the first frame, on every return to the foreground and
// every 300 s, at most once a minute across all bells), and the pop-up of the
// newest notice this user has not been shown yet.
//
//   NoticeBellModel { id: model; context: bell.context }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "app/screens/support/support_context.h"
#include "base/json.h"
#include "base/timers.h"

namespace app {

class ApiProvider;
class SupportData;

// The notice a pop-up shows; empty (no id) while none is shown.
struct NoticePopupContent {
    Q_GADGET
    QML_VALUE_TYPE(noticePopupContent)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString meta MEMBER meta)
    Q_PROPERTY(QString more MEMBER more)
    Q_PROPERTY(bool shown READ shown)

public:
    QString id;
    QString title;
    QString content;
    QString meta;
    QString more;
    bool shown() const { return !id.isEmpty(); }
};

class NoticeBellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::SupportContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    // "" below 1, the count, or "99+" from 100.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(app::NoticePopupContent popup READ popup NOTIFY popupChanged)

public:
    static constexpr base::Millis kRefreshInterval{300000};
    static constexpr std::int64_t kRefreshThrottleMs = 60000;

    explicit NoticeBellModel(QObject* parent = nullptr);
    ~NoticeBellModel() override;

    SupportContext* context() const { return context_.data(); }
    void setContext(SupportContext* context);

    int unreadCount() const { return static_cast<int>(lastUnread_.value_or(0)); }
    QString badgeText() const;
    QString title() const;
    NoticePopupContent popup() const { return popup_; }

    Q_INVOKABLE void tap();
    // The pop-up's buttons: closing it, or closing it and opening "/notices".
    // While it is shown no other pop-up check runs, in any bell.
    Q_INVOKABLE void closePopup();
    Q_INVOKABLE void viewAllFromPopup();

    // Whether it started a count refresh (not within 60 s of the last one of any bell).
    static bool refreshUnreadCountThrottled(SupportData* data);
    // Tests: the process-wide state back to the start.
    static void resetProcessState();
    static bool popupCheckRunning();

signals:
    void contextChanged();
    void changed();
    void popupChanged();

private:
    void rebuild();
    void onApplicationStateChanged(Qt::ApplicationState state);
    QCoro::Task<bool> showNoticePopupIfDue();

    QPointer<SupportContext> context_;
    QMetaObject::Connection apiConnection_;
    std::optional<std::int64_t> lastUnread_;
    std::optional<std::size_t> lastNoticeCount_;
    base::TimerHandle refreshTimer_;
    NoticePopupContent popup_;
};

}  // namespace app
