// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "common/dberror.h"

#include <QDate>
#include <QString>

#include <optional>

class NumberFormat;

// The movement of one MoneyWorks account as the figures and their explanation both ask for
// it: one GetMovement expression, and how its answer is read.
namespace MoneyWorksMovement {

// The expression, exactly as it is sent.
QString expression(const QString &accountCode, const QDate &from, const QDate &to,
                   const NumberFormat &numbers);

struct Reading
{
    double value = 0.0;
    std::optional<DbError> error;
};

// A number is the movement. MoneyWorks answers an expression it cannot evaluate with its
// error text: that is a 0, not a failure. Any other answer is not what an evaluation gives,
// so it is no figure.
Reading read(const QString &answer, const NumberFormat &numbers);

} // namespace MoneyWorksMovement
