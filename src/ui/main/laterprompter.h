// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "common/prompter.h"

#include <QSet>

class QObject;

// Hands each message on to the window's prompter from the event loop, after the code that
// raised it has returned. For work run from a timer that must keep its rhythm whatever box
// is open: a timer does not fire again while its own slot waits for OK. A message shown this
// way only informs; it is taken as answered with OK. A message already waiting or on the
// screen is not queued again, so a timer that meets the same failure on every tick stacks no
// box over the one nobody has answered yet.
class LaterPrompter : public Prompter
{
public:
    // The messages still waiting are dropped when the owner goes.
    LaterPrompter(Prompter &target, QObject &owner)
        : m_target(target)
        , m_owner(owner)
    {}

    void setBusyPointer() override { m_target.setBusyPointer(); }
    void setNormalPointer() override { m_target.setNormalPointer(); }
    QString chooseFile(const QString &title, const QString &startPath,
                       const QString &filter) override
    {
        return m_target.chooseFile(title, startPath, filter);
    }
    QString chooseFolder(const QString &title, const QString &startPath) override
    {
        return m_target.chooseFolder(title, startPath);
    }

protected:
    Answer showMessage(const QString &text, const QString &title, Icon icon,
                       Buttons buttons) override;

private:
    Prompter &m_target;
    QObject &m_owner;
    QSet<QString> m_pending; // title and text of each message waiting or shown
};
