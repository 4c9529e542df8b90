// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

// An exported workbook or CSV file as Python's openpyxl and csv modules read it: one object
// per sheet with its name and rows of cells ("value", and for a workbook "format", "fill",
// "font" and "bold"). Empty when it could not be read.
inline QJsonArray readExport(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral(VELTRIX_PYTHON3), {QStringLiteral(VELTRIX_READ_EXPORT), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning().noquote() << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}
