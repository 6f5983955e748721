#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Named values a report reads besides its datasets (the card's six barcode texts). Values keep
// what was set last until they are set again or cleared.
class ReportVariables {
public:
    void set(const QString &name, const QVariant &value) { m_values.insert(name, value); }
    // Null when the name was never set.
    QVariant value(const QString &name) const { return m_values.value(name); }
    QString text(const QString &name) const { return m_values.value(name).toString(); }
    bool contains(const QString &name) const { return m_values.contains(name); }
    QStringList names() const { return m_values.keys(); }
    void clear() { m_values.clear(); }

private:
    QMap<QString, QVariant> m_values;
};
