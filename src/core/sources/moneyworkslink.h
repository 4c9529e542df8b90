// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "common/dberror.h"

#include <QString>

#include <optional>

// What the program asks of a running MoneyWorks: evaluate an expression in the open document,
// open a document, export records to a file.
class MoneyWorksLink
{
public:
    struct Answer
    {
        QString text;
        std::optional<DbError> error;
    };

    // An answer longer than any the command gives: reading stops there.
    static constexpr qint32 AnswerTooLargeError = 7;
    // An answer that is not what the command answers, such as an export without its columns.
    static constexpr qint32 UnexpectedAnswerError = 13;

    virtual ~MoneyWorksLink() = default;

    // "DocumentPath" answers the open document's path, empty when none is open.
    virtual Answer evaluate(const QString &expression) = 0;
    virtual std::optional<DbError> openDocument(const QString &document) = 0;
    // Writes the records the search finds, sorted by the field, to the file.
    virtual std::optional<DbError> exportRecords(const QString &sortField, const QString &search,
                                                 const QString &outputFile) = 0;
    // The records of a table that the search finds, sorted by the field, each written as the
    // template writes it with its [Fields] filled in.
    // A link without such exports answers that it has none.
    virtual Answer exportText(const QString & /*table*/, const QString & /*search*/,
                              const QString & /*sortField*/, const QString & /*format*/)
    {
        return {{},
                DbError{UnexpectedAnswerError, QStringLiteral("This link exports no records.")}};
    }

    // Asks for an evaluation or an export now, so that the evaluate() or exportRecords() that
    // asks for it later finds the answer waiting or on its way; a link to a far server sends
    // several at once. The same asked for twice is asked once and answered to both.
    virtual void evaluateAhead(const QString &expression) { Q_UNUSED(expression); }
    virtual void exportAhead(const QString &sortField, const QString &search)
    {
        Q_UNUSED(sortField);
        Q_UNUSED(search);
    }
    // Forgets what was asked for ahead and not taken.
    virtual void forgetAhead() {}
};
