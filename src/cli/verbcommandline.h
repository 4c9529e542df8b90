// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of one verb: its options and arguments, its --help, and the answer to a
// mistake (what is wrong and how the verb is used, on standard error, exit code 2).
class VerbCommandLine
{
public:
    // synopsis: what follows "veltrix-cli VERB" in the usage line, e.g. "IN OUT.gif".
    VerbCommandLine(QString verb, QString synopsis, const QString &description);

    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }

    // Parses the arguments that follow the verb. An exit code when the verb is done already:
    // 0 after printing its help, 2 after a mistake (including a positional argument count
    // outside minimum..maximum); nothing when the verb should go on.
    std::optional<int> parse(const QStringList &arguments, qsizetype minimum, qsizetype maximum);
    // Says what is wrong and how the verb is used; returns the exit code 2.
    int refuse(const QString &problem) const;

    QString usageLine() const;
    QString helpText() const;

private:
    QString m_verb;
    QString m_synopsis;
    QCommandLineParser m_parser;
};
