// Veltrix — KPI dashboard for small businesses.
#include "laterprompter.h"

#include <QTimer>

Prompter::Answer LaterPrompter::showMessage(const QString &text, const QString &title, Icon icon,
                                            Buttons buttons)
{
    const QString key = title + u'\n' + text;
    if (m_pending.contains(key))
        return Answer::Ok;
    m_pending.insert(key);
    // The owner holds this prompter, so neither outlives the other's queued call.
    QTimer::singleShot(0, &m_owner, [this, key, text, title, icon, buttons] {
        m_target.message(text, title, icon, buttons);
        m_pending.remove(key);
    });
    return Answer::Ok;
}
