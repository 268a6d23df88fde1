#pragma once
// Answers the next modal dialog with an action; a dialog still open after two
// seconds is closed, so that no test waits for a user.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kelvo::framework::ui::test {

inline void AnswerDialog(std::function<void(QWidget *)> action)
{
    auto *poll = new QTimer;
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            poll->stop();
            action(modal);
            if (modal->isVisible()) QTimer::singleShot(0, modal, [modal] { modal->close(); });
        } else if (++*tries > 200) {
            poll->stop();
        } else {
            return;
        }
        poll->deleteLater();
        delete tries;
    });
    poll->start(10);
}

} // namespace kelvo::framework::ui::test
