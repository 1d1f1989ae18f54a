#pragma once
// The behaviour behind SupportPage.qml ("/support"): the user's tickets with
// their status chips and unread dots, the new-ticket form with its checks and
// counters, and an open ticket's conversation, refreshed every 10 s while it
// stays open, marked seen, and answered with replies.
//
//   SupportPageModel { id: model; context: page.context }
//
// Setting the context opens the page: the ticket list loads.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>
#include <string>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/support/support_context.h"
#include "app/screens/support/ticket_texts.h"
#include "base/json.h"
#include "base/timers.h"

namespace app {

// The open ticket's header; all empty while none is open.
struct OpenTicketHeader {
    Q_GADGET
    QML_VALUE_TYPE(openTicketHeader)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool hasSubject MEMBER hasSubject)
    Q_PROPERTY(QString subject MEMBER subject)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel)
    Q_PROPERTY(QColor statusColour MEMBER statusColour)
    Q_PROPERTY(QString statusIcon MEMBER statusIcon)

public:
    QString title;
    bool hasSubject = false;
    QString subject;
    QString date;
    QString statusLabel;
    QColor statusColour;
    QString statusIcon;
};

class SupportPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::SupportContext* context READ context WRITE setContext NOTIFY contextChanged)
    // Maps {id, idText, subject, preview, date, unread, statusLabel, statusColour, statusIcon}, in list
    // order.
    Q_PROPERTY(app::kit::RowListModel* ticketList READ ticketList CONSTANT)
    Q_PROPERTY(bool loadingTickets READ loadingTickets NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(bool ticketOpen READ ticketOpen NOTIFY changed)
    Q_PROPERTY(bool loadingConversation READ loadingConversation NOTIFY changed)
    Q_PROPERTY(bool sendingReply READ sendingReply NOTIFY changed)
    Q_PROPERTY(app::OpenTicketHeader openTicket READ openTicketForView NOTIFY changed)
    // Maps {own, sender, txt, time}, in order.
    Q_PROPERTY(app::kit::RowListModel* messageList READ messageList CONSTANT)
    Q_PROPERTY(QString subjectText READ subjectText WRITE setSubjectText NOTIFY fieldsChanged)
    Q_PROPERTY(QString contentText READ contentText WRITE setContentText NOTIFY fieldsChanged)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY fieldsChanged)
    Q_PROPERTY(QString subjectCounter READ subjectCounter NOTIFY fieldsChanged)
    Q_PROPERTY(
        app::counter_level::CounterLevel subjectCounterLevel READ subjectCounterLevel NOTIFY fieldsChanged)
    Q_PROPERTY(QString contentCounter READ contentCounter NOTIFY fieldsChanged)
    Q_PROPERTY(
        app::counter_level::CounterLevel contentCounterLevel READ contentCounterLevel NOTIFY fieldsChanged)
    Q_PROPERTY(QString replyCounter READ replyCounter NOTIFY fieldsChanged)
    Q_PROPERTY(app::counter_level::CounterLevel replyCounterLevel READ replyCounterLevel NOTIFY fieldsChanged)

public:
    static constexpr base::Millis kRefreshInterval{10000};
    static constexpr base::Millis kSubmitThrottle{1000};
    static constexpr base::Millis kGuardLimit{30000};

    explicit SupportPageModel(QObject* parent = nullptr);
    ~SupportPageModel() override;

    SupportContext* context() const { return context_.data(); }
    void setContext(SupportContext* context);

    Q_INVOKABLE void refreshTicketList();
    Q_INVOKABLE void submitTicket();
    Q_INVOKABLE void openTicketAt(int index);
    // The header's back arrow: leaves the conversation, or the page.
    Q_INVOKABLE void back();
    // The header's refresh button.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void sendReply();
    // A counter's colour at a level (a CounterLevel); "" for the normal one.
    Q_INVOKABLE QString counterColour(int level) const;

    // For tests and the views.
    const base::Json& tickets() const { return tickets_; }
    kit::RowListModel* ticketList() { return &ticketList_; }
    const std::optional<base::Json>& selectedTicket() const { return selected_; }
    const base::Json& messages() const { return messages_; }
    kit::RowListModel* messageList() { return &messageList_; }
    bool refreshTimerRunning() const { return refreshTimer_.active(); }
    bool loadingTickets() const { return loadingTickets_; }
    bool submitting() const { return submitting_; }
    bool refreshing() const { return refreshing_; }
    bool sendingReply() const { return sendingReply_; }
    int tab() const { return tab_; }
    void setTab(int tab);
    bool ticketOpen() const { return selected_.has_value(); }
    bool loadingConversation() const { return loadingConversation_; }
    QString subjectText() const { return subject_; }
    void setSubjectText(const QString& text);
    QString contentText() const { return content_; }
    void setContentText(const QString& text);
    QString replyText() const { return reply_; }
    void setReplyText(const QString& text);

signals:
    void contextChanged();
    void changed();
    void fieldsChanged();
    // The message list should move to its end (after the next frame).
    void scrollToEnd();

private:
    QCoro::Task<void> loadList();
    QCoro::Task<void> submit(std::string subject, std::string content);
    QCoro::Task<void> refreshOpenTicket(bool showBusy);
    QCoro::Task<void> reply(std::string text);
    void applySubmitted(const base::Json& ticket);
    void updateOpenTicket(const base::Json& fresh);
    void appendLocalReply(const base::Json& message);
    void startRefreshTimer();
    void stopRefreshTimer();
    void cacheTickets();
    void showError(const std::string& text);

    QList<QVariantMap> ticketRowsForView() const;
    OpenTicketHeader openTicketForView() const;
    QList<QVariantMap> messageRowsForView() const;
    // Both lists again, told to their views as what changed.
    void updateRows();
    QString subjectCounter() const;
    CounterLevel subjectCounterLevel() const;
    QString contentCounter() const;
    CounterLevel contentCounterLevel() const;
    QString replyCounter() const;
    CounterLevel replyCounterLevel() const;

    QPointer<SupportContext> context_;
    kit::RowListModel ticketList_{QStringLiteral("id")};
    // A message has no id: its place names it, and a reply is a row added at the end.
    kit::RowListModel messageList_{QStringLiteral("id")};
    QMetaObject::Connection cacheConnection_;
    base::Json tickets_ = base::Json::array();
    std::optional<base::Json> selected_;
    base::Json messages_ = base::Json::array();
    bool loadingTickets_ = true;
    bool loadingConversation_ = false;
    bool sendingReply_ = false;
    bool refreshing_ = false;
    bool submitting_ = false;
    int tab_ = 0;
    QString subject_;
    QString content_;
    QString reply_;
    base::TimerHandle refreshTimer_;
};

}  // namespace app
