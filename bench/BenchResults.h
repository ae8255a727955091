#pragma once

// One bench program's figures in the form bench/report.py merges (DIR/<name>-results.json):
// measurements with `case`, `subject`, `ms`, `cpuMs`, `peakMB` (null when not measured) and what
// identifies them (`file`, `offers`), and goals with `id`, `value`, `limit`, `met`.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace wycenix::bench {

inline QJsonObject goal(const char* id, double value, double limit)
{
    return {{"id", id}, {"value", value}, {"limit", limit}, {"met", value >= 0 && value <= limit}};
}

inline bool writeResults(const QString& path, const QJsonArray& measurements, const QJsonArray& goals)
{
    QFile results(path);
    return results.open(QIODevice::WriteOnly) &&
           results.write(
               QJsonDocument(QJsonObject{{"measurements", measurements}, {"goals", goals}}).toJson()) > 0;
}

} // namespace wycenix::bench
