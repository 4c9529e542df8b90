// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QList>

#include <algorithm>

// The middle of a benchmark's timings: one slow round, the machine busy elsewhere, does not
// move it.
inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
