#pragma once

#include <QApplication>
#include <QTimer>

#include <memory>

/**
 * Answers the next modal dialog of type T from inside its own event loop: fn gets the
 * dialog once it is the active modal widget. Gives up when the object goes.
 */
class CModalAnswer
{
public:
    template <class T, class F> static std::unique_ptr<CModalAnswer> Next(F fn)
    {
        auto answer = std::make_unique<CModalAnswer>();
        CModalAnswer* self = answer.get();
        QObject::connect(&self->m_timer, &QTimer::timeout, [self, fn] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            self->m_timer.stop();
            self->m_bSeen = true;
            fn(dialog);
        });
        self->m_timer.start(0);
        return answer;
    }

    bool m_bSeen = false;
    QTimer m_timer;
};
