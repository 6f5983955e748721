#include "core/dm.h"

#include <QDate>
#include <QFile>

namespace {

[[noreturn]] void fail(const Table &t, int line, const QString &why)
{
    throw TableError(QStringLiteral("%1, line %2: %3").arg(t.tableName()).arg(line).arg(why).toStdString());
}

// Undoes the escapes of the text format: \\ \t \n \r. "\N" alone is Null (handled by the caller).
QString unescape(const char *b, const char *e)
{
    if (!memchr(b, '\\', e - b))
        return QString::fromUtf8(b, e - b);
    QByteArray out;
    out.reserve(e - b);
    for (const char *p = b; p != e; ++p) {
        if (*p == '\\' && p + 1 != e) {
            ++p;
            switch (*p) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: out += *p; break;
            }
        } else {
            out += *p;
        }
    }
    return QString::fromUtf8(out);
}

QVariant blobValue(const Table &t, int line, const QString &v)
{
    // "@pages/x.html" names a compiled page; the row holds its text.
    if (!v.startsWith(u'@'))
        return v;
    QFile f(QStringLiteral(":/data/") + v.mid(1));
    if (!f.open(QIODevice::ReadOnly))
        fail(t, line, QStringLiteral("page %1 is missing").arg(v));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

QVector<Table::Row> parseTableText(const Table &t, const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    int line = 0;
    QVector<int> columns;  // column -> field, -1 for ignored columns
    QVector<Table::Row> rows;

    while (p < end) {
        const char *eol = static_cast<const char *>(memchr(p, '\n', end - p));
        if (!eol)
            eol = end;
        const char *lineEnd = (eol > p && eol[-1] == '\r') ? eol - 1 : eol;
        ++line;
        const char *b = p;
        p = eol + 1;
        if (columns.isEmpty()) {
            if (b == lineEnd || *b == '#')
                continue;
            // Header: field names.
            const QList<QByteArray> names = QByteArray(b, lineEnd - b).split('\t');
            for (const QByteArray &n : names) {
                const QString name = QString::fromUtf8(n);
                const int f = t.fieldIndex(name);
                if (f < 0 && !name.startsWith(u'_'))
                    fail(t, line, QStringLiteral("unknown field %1").arg(name));
                columns.append(f);
            }
            continue;
        }
        if (b == lineEnd)
            continue;
        Table::Row row(t.fieldCount());
        int col = 0;
        const char *c = b;
        while (true) {
            const char *tab = static_cast<const char *>(memchr(c, '\t', lineEnd - c));
            const char *ce = tab ? tab : lineEnd;
            if (col >= columns.size())
                fail(t, line, QStringLiteral("more values than fields"));
            const int f = columns[col];
            if (f >= 0 && !(ce - c == 2 && c[0] == '\\' && c[1] == 'N')) {
                const FieldDef &fd = t.fields()[f];
                switch (fd.type) {
                case FieldType::Integer: {
                    bool ok = false;
                    const int v = QByteArray::fromRawData(c, ce - c).toInt(&ok);
                    if (!ok)
                        fail(t, line, QStringLiteral("%1 is not a number").arg(fd.name));
                    row[f] = v;
                    break;
                }
                case FieldType::Date: {
                    const QDate d = QDate::fromString(QString::fromLatin1(c, ce - c), Qt::ISODate);
                    if (!d.isValid())
                        fail(t, line, QStringLiteral("%1 is not a date").arg(fd.name));
                    row[f] = d;
                    break;
                }
                case FieldType::Blob:
                    row[f] = blobValue(t, line, unescape(c, ce));
                    break;
                default:
                    row[f] = unescape(c, ce);
                }
            }
            ++col;
            if (!tab)
                break;
            c = tab + 1;
        }
        if (col != columns.size())
            fail(t, line, QStringLiteral("%1 values for %2 fields").arg(col).arg(columns.size()));
        rows.append(std::move(row));
    }
    return rows;
}
