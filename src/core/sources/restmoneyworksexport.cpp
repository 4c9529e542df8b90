// Veltrix — KPI dashboard for small businesses.
#include "restmoneyworkslink.h"

using namespace Qt::StringLiterals;

MoneyWorksLink::Answer RestMoneyWorksLink::exportText(const QString &table, const QString &search,
                                                      const QString &sortField,
                                                      const QString &format)
{
    const auto encoded = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    return get(u"export"_s,
               u"table="_s + encoded(table) + u"&search="_s + encoded(search) + u"&sort="_s +
                   encoded(sortField) + u"&format="_s + encoded(format),
               MaxExportBytes);
}
