// Veltrix — KPI dashboard for small businesses.
#include "explainverb.h"

#include "headlesssession.h"

#include "app/appcontext.h"
#include "drilldown/figureexplainer.h"
#include "sources/ledgerfactory.h"
#include "users/loginservice.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace ExplainVerb {

namespace {

const auto Usage =
    u"usage: veltrix-cli explain --field ID --from YYYY-MM --to YYYY-MM --user NAME\n"
    u"       [--password PW | --password-file FILE] [--settings FILE]\n"
    u"       [--format text|json]"_s;

int usageError(const QString &problem)
{
    QTextStream(stderr) << "veltrix-cli explain: " << problem << "\n" << Usage << Qt::endl;
    return HeadlessSession::Refused;
}

} // namespace

int explain(const QStringList &arguments)
{
    QCommandLineParser parser;
    HeadlessSession::addOptions(parser);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"show this help"_s);
    parser.addOption(help);
    parser.addOption({u"field"_s, u"the Field's ID"_s, u"ID"_s});
    parser.addOption({u"format"_s, u"text or json"_s, u"FORMAT"_s, u"text"_s});
    if (!parser.parse(QStringList{u"veltrix-cli explain"_s} + arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << Usage << "\n\n"
                            << "Prints how a Field's figure for the range came about: the "
                               "accounts of its mapping\nand their journal lines, or its "
                               "formula with the value of every input.\n\n"
                            << parser.helpText().section(u'\n', 2);
        return HeadlessSession::Success;
    }
    bool numeric = false;
    const qint64 fieldId = parser.value(u"field"_s).toLongLong(&numeric);
    if (!numeric || fieldId <= 0)
        return usageError(u"--field needs a Field's ID, a whole number"_s);
    const QString format = parser.value(u"format"_s);
    if (format != u"text"_s && format != u"json"_s)
        return usageError(u"--format is text or json"_s);
    const auto read = HeadlessSession::readOptions(parser);
    if (const QString *problem = std::get_if<QString>(&read))
        return usageError(*problem);
    const auto &options = std::get<HeadlessSession::Options>(read);

    HeadlessSession::Session session;
    if (const int failed = session.open(options))
        return failed;
    if (session.figuresIncomplete(u"explain"_s))
        return HeadlessSession::IncompleteFigures;
    AppContext &context = session.context();
    const auto ledger = createLedgerDetail(context.settings(), context.numberFormat());
    FigureExplainer explainer(context.mainDatabase(), context.periodDataSet(), ledger.get(),
                              context.accountingSource(), context.prompter(),
                              context.numberFormat());
    if (!explainer.hasField(fieldId)) {
        QTextStream(stderr) << "veltrix-cli explain: there is no Field " << fieldId << Qt::endl;
        return HeadlessSession::Refused;
    }
    // A line the user may not see is not shown to them here either.
    if (!LoginService::maySee(context.loginState(), fieldId, 0)) {
        QTextStream(stderr) << "veltrix-cli explain: Field " << fieldId
                            << " is not among the lines you may see" << Qt::endl;
        return HeadlessSession::Refused;
    }
    const std::optional<Explanation> explanation = explainer.explain(fieldId, 0);
    if (!explanation)
        return HeadlessSession::Refused;
    QTextStream out(stdout);
    if (format == u"json"_s)
        out << QJsonDocument(explanation->toJson()).toJson(QJsonDocument::Indented);
    else
        out << explanation->toText();
    out.flush();
    // What could be read is printed; the exit code says it is not the whole story.
    if (!explainer.isComplete()) {
        QTextStream(stderr) << "veltrix-cli explain: the accounting data could not be read "
                               "completely (see above); the explanation shows what was read"
                            << Qt::endl;
        return HeadlessSession::IncompleteFigures;
    }
    return HeadlessSession::Success;
}

} // namespace ExplainVerb
