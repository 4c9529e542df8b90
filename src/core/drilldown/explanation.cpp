// Veltrix — KPI dashboard for small businesses.
#include "explanation.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

QString Explanation::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Field:
        return u"field"_s;
    case Kind::Sum:
        return u"sum"_s;
    case Kind::Quantity:
        return u"quantity"_s;
    case Kind::Account:
        return u"account"_s;
    case Kind::JournalLine:
        return u"line"_s;
    case Kind::Note:
        break;
    }
    return u"note"_s;
}

QJsonObject Explanation::toJson() const
{
    QJsonObject object{{u"kind"_s, kindName(kind)}, {u"label"_s, label}};
    if (fieldId)
        object.insert(u"field"_s, fieldId);
    if (!detail.isEmpty())
        object.insert(u"detail"_s, detail);
    if (date.isValid())
        object.insert(u"date"_s, date.toString(Qt::ISODate));
    if (amount) {
        object.insert(u"amount"_s, *amount);
        object.insert(u"shown"_s, shown);
    }
    if (!children.isEmpty()) {
        QJsonArray array;
        for (const Explanation &child : children)
            array.append(child.toJson());
        object.insert(u"children"_s, array);
    }
    return object;
}

QString Explanation::toText(int depth) const
{
    QStringList parts{label};
    if (date.isValid())
        parts.prepend(date.toString(Qt::ISODate));
    if (amount)
        parts << shown;
    if (!detail.isEmpty())
        parts << u'(' + detail + u')';
    QString text = QString(depth * 2, u' ') + parts.join(u"  "_s) + u'\n';
    for (const Explanation &child : children)
        text += child.toText(depth + 1);
    return text;
}
