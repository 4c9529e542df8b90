// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "testworkspace.h"

#include "app/demoworkspace.h"
#include "common/clock.h"
#include "main/mainwindow.h"

#include <QComboBox>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Main windows over a workspace of the test's own, whose clock stands at 7 December 2026.
class MainWindowTest : public QObject
{
protected:
    void startWorkspace()
    {
        m_workspace = std::make_unique<TestWorkspace>(
            Clock::fixedAt(QDateTime(QDate(2026, 12, 7), QTime(10, 0))));
        QVERIFY(m_workspace->configure());
    }
    bool connectWorkspace()
    {
        return m_workspace->context().mainDatabase().isConnected() || m_workspace->connect();
    }
    std::unique_ptr<MainWindow> openWindow()
    {
        if (!connectWorkspace())
            return nullptr;
        m_workspace->prompter().clearMessages();
        return std::make_unique<MainWindow>(m_workspace->context(), m_workspace->prompter());
    }
    // Manager, July 2025 to June 2026 through the window's own controls.
    static void produceDemoYear(MainWindow &window)
    {
        window.login(u"manager"_s, u"manager1"_s);
        window.lstMonth1()->setCurrentIndex(6);
        window.lstYear1()->setEditText(u"2025"_s);
        window.lstMonth2()->setCurrentIndex(5);
        window.lstYear2()->setEditText(u"2026"_s);
        window.produce();
    }
    // The main window over a demo workspace written to the folder.
    std::unique_ptr<MainWindow> openOnDemo(const QString &folder)
    {
        if (DemoWorkspace::create(folder, QStringLiteral(VELTRIX_NEW_DB)))
            return nullptr;
        DemoWorkspace::configure(m_workspace->store(), folder);
        return openWindow();
    }
    void addUser(const QString &name)
    {
        QVERIFY(m_workspace->exec(
            u"INSERT INTO Users (UserName, Password, Type, Fields) VALUES (?, 'pw', 0, '1')"_s,
            {name}));
    }

    std::unique_ptr<TestWorkspace> m_workspace;
};
