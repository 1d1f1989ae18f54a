#pragma once
// What another area reads of support: whether a ticket carries a staff reply
// the user has not seen yet. The support area implements it over its ticket
// cache; the app entry hands it to whoever shows the mark (the profile's
// support entry).
#include <QObject>

namespace app {

class SupportUnread : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasUnreadSupportReply READ hasUnreadSupportReply NOTIFY changed)

public:
    using QObject::QObject;
    virtual bool hasUnreadSupportReply() const = 0;

signals:
    void changed();
};

}  // namespace app
