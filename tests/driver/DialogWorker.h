// Records each dialog that comes up, and works it with the next waiting answer.
// An answer that is no answer to that dialog stays waiting, and the dialog is declined.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QDialog;

namespace driver {

class DialogWorker : public QObject {
public:
    DialogWorker();

    void keepAnswer(const QJsonValue& answer);
    void forgetAnswers() { m_answers.clear(); }
    // Clicks the link of a balloon that has come up, if a yes is waiting; answers whether it did.
    bool followBalloon();

    // Each answers what has gathered since the last call.
    QJsonArray takeDialogs() { return std::exchange(m_dialogs, {}); }
    QStringList takeErrors() { return std::exchange(m_errors, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void work(QDialog& dialog);
    void give(const QJsonValue& answer, QDialog& dialog);

    QList<QJsonValue> m_answers;
    QJsonArray m_dialogs;
    QStringList m_errors;
    QPointer<QWidget> m_newBalloon;
};

} // namespace driver
