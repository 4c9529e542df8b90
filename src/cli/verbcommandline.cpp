// Veltrix — KPI dashboard for small businesses.
#include "verbcommandline.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

VerbCommandLine::VerbCommandLine(QString verb, QString synopsis, const QString &description)
    : m_verb(std::move(verb))
    , m_synopsis(std::move(synopsis))
{
    m_parser.setApplicationDescription(description);
    // Not addHelpOption(): its --help-all would promise Qt's own options, which no verb takes.
    m_parser.addOption({{u"h"_s, u"help"_s}, u"Displays this help."_s});
}

std::optional<int> VerbCommandLine::parse(const QStringList &arguments, qsizetype minimum,
                                          qsizetype maximum)
{
    if (!m_parser.parse(QStringList{u"veltrix-cli "_s + m_verb} + arguments))
        return refuse(m_parser.errorText());
    if (m_parser.isSet(u"help"_s)) {
        QTextStream(stdout) << helpText() << Qt::flush;
        return 0;
    }
    const qsizetype count = m_parser.positionalArguments().size();
    if (count < minimum)
        return refuse(u"too few arguments"_s);
    if (count > maximum)
        return refuse(
            u"unexpected argument '%1'"_s.arg(m_parser.positionalArguments().at(maximum)));
    return std::nullopt;
}

int VerbCommandLine::refuse(const QString &problem) const
{
    QTextStream(stderr) << "veltrix-cli " << m_verb << ": " << problem << '\n'
                        << "usage: " << usageLine() << '\n'
                        << "Try 'veltrix-cli " << m_verb << " --help' for more." << Qt::endl;
    return 2;
}

QString VerbCommandLine::usageLine() const
{
    return u"veltrix-cli "_s + m_verb + u' ' + m_synopsis;
}

QString VerbCommandLine::helpText() const
{
    // Qt's own first line names the executable's path; the verb belongs there instead.
    QString text = m_parser.helpText();
    return u"Usage: "_s + usageLine() + text.mid(text.indexOf(u'\n'));
}
