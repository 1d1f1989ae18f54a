#pragma once
// The six boxes of the verification-code input: what each box holds, where the
// focus goes after an edit, and when the code is reported and completed. The QML
// view hands every user edit of a box to boxEdited() and shows what it answers.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace app::kit {

class CodeInputState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList boxes READ boxes NOTIFY boxesChanged)
    Q_PROPERTY(int length READ length CONSTANT)

public:
    static constexpr int kLength = 6;

    explicit CodeInputState(QObject* parent = nullptr);

    QStringList boxes() const { return boxes_; }
    int length() const { return kLength; }

    // A user edit of box `index` proposed `text`; answers what the box shows.
    Q_INVOKABLE QString boxEdited(int index, const QString& text);
    // Return in a box: on to the next one.
    Q_INVOKABLE void submitPressed(int index);
    Q_INVOKABLE QString joinCodeDigits() const { return boxes_.join(QString()); }
    // Empties all boxes, then focuses the first.
    Q_INVOKABLE void clearCode();
    Q_INVOKABLE void focusFirstBox() { emit focusRequested(0); }

signals:
    void boxesChanged();
    void codeChanged(const QString& code);
    void completed(const QString& code);
    void focusRequested(int index);

private:
    void handleCodeBoxChanged(int index);
    QString spreadPastedCode(const QString& digits);

    QStringList boxes_;
};

}  // namespace app::kit
