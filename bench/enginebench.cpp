// Veltrix — KPI dashboard for small businesses.
// The demo shop on each engine, side by side: start-up to the connected database, and one
// produce of the last financial year, on the main.db file and on a private PostgreSQL server
// started for the run. Prints the median of the warm runs. Targets: the server within 1.5
// times the file, and connected in under 150 ms.

#include "median.h"

#include "app/appcontext.h"
#include "app/demoworkspace.h"
#include "app/mainconnector.h"
#include "app/producecommand.h"
#include "app/settingsloader.h"
#include "common/recordingprompter.h"
#include "common/settingsstore.h"
#include "database/databasecopier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Figures
{
    double connectMs = 0;
    double produceMs = 0;
};

// Warm medians of start-up and produce with the settings file given; nothing on failure.
std::optional<Figures> measure(const QString &settingsFile, const QString &appFolder, int runs)
{
    QList<double> connects;
    QList<double> produces;
    for (int run = 0; run <= runs; ++run) {
        RecordingPrompter prompter;
        AppContext context(std::make_unique<SettingsStore>(settingsFile), prompter,
                           AppLocations::inFolder(appFolder));
        QElapsedTimer timer;
        timer.start();
        QString problem = loadSettings(context);
        if (problem.isEmpty())
            problem = connectMainDatabase(context);
        const double connected = double(timer.nsecsElapsed()) / 1e6;
        if (!problem.isEmpty()) {
            QTextStream(stderr) << "start-up failed: " << problem << Qt::endl;
            return std::nullopt;
        }
        context.loginState() = LoginState{true, u"sysop"_s, 1, QString()};
        timer.restart();
        if (ProduceCommand(context).produce({7, 2025, 6, 2026}) !=
            ProduceCommand::Outcome::Produced) {
            QTextStream(stderr) << "produce failed" << Qt::endl;
            return std::nullopt;
        }
        const double produced = double(timer.nsecsElapsed()) / 1e6;
        if (run > 0) { // the first run loads the drivers
            connects << connected;
            produces << produced;
        }
    }
    return Figures{median(connects), median(produces)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    QTextStream err(stderr);

    QTemporaryDir root;
    const QString demo = root.filePath(u"demo"_s);
    if (DemoWorkspace::create(demo, QStringLiteral(VELTRIX_NEW_DB))) {
        err << "cannot write the demo workspace" << Qt::endl;
        return 1;
    }

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess cluster;
    cluster.start(QStringLiteral(VELTRIX_PGCLUSTER), {u"start"_s, QString::number(port)});
    if (!cluster.waitForFinished(120000) || cluster.exitCode() != 0) {
        err << "PostgreSQL could not be started: " << cluster.readAllStandardError() << Qt::endl;
        return 1;
    }
    const QString clusterFolder = QString::fromUtf8(cluster.readAllStandardOutput()).trimmed();
    const auto stopCluster = qScopeGuard([&] {
        QProcess::execute(QStringLiteral(VELTRIX_PGCLUSTER), {u"stop"_s, clusterFolder});
    });

    // The same shop on the server, and a second settings file that points there.
    const QString server = u"postgresql://postgres@127.0.0.1:%1/veltrix"_s.arg(port);
    {
        DatabaseConnection admin;
        DatabaseConnection file;
        DatabaseConnection target;
        std::optional<QString> problem;
        if (const auto error =
                admin.open(u"postgresql://postgres@127.0.0.1:%1/postgres"_s.arg(port)))
            problem = error->description;
        else if (const auto failed = admin.execute({u"CREATE DATABASE veltrix"_s}))
            problem = failed->description;
        else if (const auto error = file.open(demo + u"/main.db"_s))
            problem = error->description;
        else if (const auto error = target.open(server))
            problem = error->description;
        else
            problem = DatabaseCopier(QStringLiteral(VELTRIX_NEW_DB)).copy(file, target);
        if (problem) {
            err << "cannot put the demo on the server: " << *problem << Qt::endl;
            return 1;
        }
    }
    const QString fileSettings = demo + u"/settings.ini"_s;
    const QString serverSettings = root.filePath(u"server-settings.ini"_s);
    QFile::copy(fileSettings, serverSettings);
    SettingsStore(serverSettings).writeSetting(u"DBPath"_s, server);

    const auto onFile = measure(fileSettings, root.filePath(u"app-file"_s), runs);
    const auto onServer = measure(serverSettings, root.filePath(u"app-server"_s), runs);
    if (!onFile || !onServer)
        return 1;

    QTextStream out(stdout);
    const auto ms = [](double value) { return QString::number(value, 'f', 2).rightJustified(9); };
    out << "median of " << runs << " warm runs      file (ms)  server (ms)  server/file\n";
    out << "start-up to connected db " << ms(onFile->connectMs) << "    " << ms(onServer->connectMs)
        << "    " << QString::number(onServer->connectMs / onFile->connectMs, 'f', 2) << "x\n";
    out << "one produce (FY 2025-26) " << ms(onFile->produceMs) << "    " << ms(onServer->produceMs)
        << "    " << QString::number(onServer->produceMs / onFile->produceMs, 'f', 2) << "x\n";
    const double total =
        (onServer->connectMs + onServer->produceMs) / (onFile->connectMs + onFile->produceMs);
    out << "target server within 1.5x of the file: " << (total <= 1.5 ? "met" : "MISSED") << " ("
        << QString::number(total, 'f', 2) << "x together)\n";
    out << "target connected in under 150 ms: " << (onServer->connectMs < 150 ? "met" : "MISSED")
        << '\n';
    return 0;
}
