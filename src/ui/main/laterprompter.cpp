// Veltrix — KPI dashboard for small businesses.
#include "laterprompter.h"

#include <QTimer>

Prompter::Answer LaterPrompter::showMessage(const QString &text, const QString &title, Icon icon,
                                            Buttons buttons)
{
    QTimer::singleShot(0, &m_owner, [&target = m_target, text, title, icon, buttons] {
        target.message(text, title, icon, buttons);
    });
    return Answer::Ok;
}
