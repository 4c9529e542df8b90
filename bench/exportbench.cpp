// Veltrix — KPI dashboard for small businesses.
// Exporting every tab of the comparison window (the produced year and four earlier ones, with
// averages) to an Excel workbook on the demo shop: building each tab's grid, then writing the
// workbook. Target: under 200 ms.

#include "demosession.h"

#include "report/gridexportcommand.h"
#include "views/comparewindow.h"
#include "views/kpitabview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;

    DemoSession demo;
    if (!demo.open())
        return 1;
    AppContext &context = demo.context();
    CompareWindow window(context, ComparisonRanges::Kind::Years, 4);
    QEventLoop loop;
    QObject::connect(&window, &CompareWindow::loaded, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();

    const QTemporaryDir folder;
    const QString path = folder.filePath(u"every tab.xlsx"_s);
    QList<double> timings;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (const std::optional<QString> problem =
                GridExportCommand::exportView(context, *window.tabView(), path, true)) {
            QTextStream(stderr) << *problem << Qt::endl;
            return 1;
        }
        timings << timer.nsecsElapsed() / 1e6;
    }
    std::sort(timings.begin(), timings.end());
    QTextStream(stdout) << "workbook of every tab, five periods: median "
                        << timings.at(timings.size() / 2) << " ms, worst " << timings.last()
                        << " ms, " << QFileInfo(path).size() / 1024 << " KB (target 200 ms)"
                        << Qt::endl;
    return 0;
}
