// The history of what the host printed, and below it the prompt and the line being typed.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace korvel {

class CommandLine : public QWidget {
    Q_OBJECT

public:
    explicit CommandLine(QWidget* parent = nullptr);

    void print(const QString& text);
    // Empty while no command asks for anything. A new question takes the focus.
    void setPrompt(const QString& prompt);

signals:
    void entered(const QString& line);
    void escaped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The line edit leaves Escape and the arrow keys to its parent.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enterLine();
    void showPrinted();

    // Children of this widget.
    QPlainTextEdit* m_history;
    QLabel* m_prompt;
    QLineEdit* m_input;

    // A command may print thousands of lines; they are laid out together once it is done.
    QString m_unshown;
    QTimer m_showTimer;
    QStringList m_typedLines;
    qsizetype m_recalled = 0; // The place in m_typedLines that the arrow keys have reached.
};

} // namespace korvel
