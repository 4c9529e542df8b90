// Veltrix — KPI dashboard for small businesses.

#include "app/appcontext.h"
#include "app/loadingwindow.h"
#include "app/qtprompter.h"
#include "app/shutdown.h"
#include "app/widgetplacement.h"
#include "common/prompter.h"
#include "common/settingsstore.h"
#include "common/version.h"
#include "main/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStyle>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

void nameTheProgram()
{
    QCoreApplication::setOrganizationName(u"Veltrix"_s);
    QCoreApplication::setApplicationName(u"veltrix"_s);
    QCoreApplication::setApplicationVersion(AppInfo::releaseVersion());
}

// --version and --help are answered before any window system is asked for, so they work
// without a display. Qt's own options (-platform, -style, ...) are left for the application.
std::optional<int> answerCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return std::nullopt;
    const QCoreApplication probe(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    // Qt's options are single-dash words (-reverse, -stylesheet): read as letters they would
    // be taken for -v or -h and the program would never start.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(u"Veltrix, the KPI dashboard of a small business.\n"
                                     u"Qt's own options, such as -platform, are also taken."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Displays this help."_s);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(help);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(version)) {
        QTextStream(stdout) << "veltrix " << AppInfo::releaseVersion() << Qt::endl;
        return 0;
    }
    if (parser.isSet(help)) {
        // Qt's first line names the path the program was started by.
        const QString text = parser.helpText();
        QTextStream(stdout) << "Usage: veltrix [options]" << text.mid(text.indexOf(u'\n'))
                            << Qt::flush;
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    nameTheProgram();
    // The desktop finds the program's entry and icon by this name (Wayland shows the window's
    // icon only through it); where the icon theme has the installed icon, X11 gets it too.
    QGuiApplication::setDesktopFileName(AppInfo::desktopId());
    QApplication::setWindowIcon(QIcon::fromTheme(AppInfo::desktopId()));

    QtPrompter prompter;
    AppContext context(std::make_unique<SettingsStore>(), prompter, AppLocations::forThisMachine());
    context.setPlatformScrollBarHeight(
        QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    auto *loading = new LoadingWindow(context, prompter);
    loading->setAttribute(Qt::WA_DeleteOnClose);
    std::unique_ptr<MainWindow> mainWindow;
    QObject::connect(loading, &LoadingWindow::startupSucceeded, &app, [&] {
        mainWindow = std::make_unique<MainWindow>(context, prompter);
        mainWindow->setProgramEnd([&context] { endProgramNow(context); });
        prompter.setParentWindow(mainWindow.get());
        WidgetPlacement::fitToScreen(*mainWindow);
        mainWindow->show();
    });
    WidgetPlacement::fitToScreen(*loading);
    loading->show();
    loading->startLoading();
    return QApplication::exec();
}
