// Veltrix — KPI dashboard for small businesses.
#include "moneyworksmovement.h"

#include "moneyworkslink.h"
#include "shortdate.h"

#include "common/numberformat.h"

using namespace Qt::StringLiterals;

namespace MoneyWorksMovement {

QString expression(const QString &accountCode, const QDate &from, const QDate &to,
                   const NumberFormat &numbers)
{
    const QLocale &locale = numbers.locale();
    return u"GetMovement(`accountcode = \\\""_s + accountCode + u"\\\"`, '"_s +
           ShortDate::format(from, locale) + u" ', '"_s + ShortDate::format(to, locale) + u"')"_s;
}

Reading read(const QString &answer, const NumberFormat &numbers)
{
    const QString text = answer.trimmed();
    if (const std::optional<double> value = numbers.parseNumber(text))
        return {*value, std::nullopt};
    if (text.startsWith(u"[ERROR]"_s))
        return {};
    return {0.0,
            DbError{MoneyWorksLink::UnexpectedAnswerError,
                    u"MoneyWorks answered something that is not a number: "_s + text.left(80)}};
}

} // namespace MoneyWorksMovement
