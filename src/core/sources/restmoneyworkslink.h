// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "httprequestpool.h"
#include "moneyworkslink.h"

#include <QUrl>

// MoneyWorks Datacentre reached through its REST interface: every call is one HTTP(S) GET of
// /REST/<document>/<command>/<parameters> with basic authentication, waited for at most the
// given number of seconds counted from when it is sent or waited for, whichever is later, and
// again from each answer to another request while it is waited for.
// Requests asked for ahead go out several at once, and the answers held hold at most as much
// as one export may. A document is named by its address, for example
// http://server:6710/Acme%20Repairs.moneyworks.
class RestMoneyWorksLink final : public MoneyWorksLink
{
public:
    RestMoneyWorksLink(QString user, QString password, int timeoutSeconds);
    ~RestMoneyWorksLink() override;

    Answer evaluate(const QString &expression) override;
    std::optional<DbError> openDocument(const QString &document) override;
    std::optional<DbError> exportRecords(const QString &sortField, const QString &search,
                                         const QString &outputFile) override;
    Answer exportText(const QString &table, const QString &search, const QString &sortField,
                      const QString &format) override;
    void evaluateAhead(const QString &expression) override;
    void exportAhead(const QString &sortField, const QString &search) override;
    void forgetAhead() override;

    static constexpr qint32 TimeoutError = -2147023436;
    static constexpr qint32 NotADocumentError = 53;

    // The most read for one answer: an expression's value is a line of text; an export is one
    // short line per invoice line, and a shop's year of them stays far below this.
    static constexpr qint64 MaxEvaluateBytes = 64 * 1024;
    static constexpr qint64 MaxExportBytes = 32 * 1024 * 1024;

private:
    QNetworkRequest request(const QString &command, const QString &parameters) const;
    static QString exportParameters(const QString &sortField, const QString &search);
    Answer get(const QString &command, const QString &parameters, qint64 maxBytes);

    QString m_user;
    QString m_password;
    int m_timeoutSeconds;
    QUrl m_server;
    QString m_document;
    HttpRequestPool m_requests;
};
