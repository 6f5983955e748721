#include "core/dm.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QResource>
#include <QStringDecoder>

#include <climits>

#include <sys/mman.h>

namespace {

[[noreturn]] void fail(const Table &t, int line, const QString &why)
{
    throw TableError(QStringLiteral("%1, line %2: %3").arg(t.tableName()).arg(line).arg(why).toStdString());
}

// Undoes the escapes of the text format: \\ \t \n \r. "\N" alone is Null (handled by the caller).
QString unescape(QStringView v)
{
    QString out;
    out.reserve(v.size());
    for (auto p = v.begin(); p != v.end(); ++p) {
        if (*p == u'\\' && p + 1 != v.end()) {
            ++p;
            switch (p->unicode()) {
            case u't': out += u'\t'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            default: out += *p; break;
            }
        } else {
            out += *p;
        }
    }
    return out;
}

// An empty stored value is an empty text, never Null.
const QString &emptyText()
{
    static const QString empty = QString::fromUtf8("", 0);
    return empty;
}

// Values of the compiled-in tables point into the program's own read-only data instead of
// being copied: the two large directories then load without an allocation per value.
QString textValue(QStringView v, bool escaped, bool textOutlivesRows)
{
    if (escaped)
        return unescape(v);
    if (v.isEmpty())
        return emptyText();
    return textOutlivesRows ? QString::fromRawData(v.data(), v.size()) : v.toString();
}

bool parseInt(QStringView v, int &out)
{
    qsizetype i = 0;
    const bool negative = !v.isEmpty() && v[0] == u'-';
    if (!v.isEmpty() && (v[0] == u'-' || v[0] == u'+'))
        ++i;
    if (i == v.size() || v.size() - i > 10)
        return false;
    qint64 n = 0;
    for (; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
    }
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    out = int(n);
    return true;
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

qsizetype lineCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype at = 0; at < text.size(); ++n) {
        const qsizetype nl = text.indexOf(u'\n', at);
        at = nl < 0 ? text.size() : nl + 1;
    }
    return n;
}

// Room for a table's values, reserved before anything is written: a directory's block is
// several megabytes filled once, so it is offered huge pages, which saves thousands of page
// faults while it fills.
QVector<QVariant> valueBlock(qsizetype count)
{
    QVector<QVariant> values;
    values.reserve(count);
#ifdef MADV_HUGEPAGE
    constexpr quintptr hugePage = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(values.data()) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(values.data() + count)) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
#endif
    return values;
}

}  // namespace

QVector<QVariant> parseTableText(const Table &t, QStringView text, bool textOutlivesRows)
{
    // A table saved by an editor that marks its files starts with a byte-order mark; one is
    // not part of the header. A second one is, and names no field.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    int line = 0;
    QVector<int> columns;  // column -> field, -1 for ignored columns
    QVector<QVariant> values = valueBlock(qsizetype(lineCount(text)) * t.fieldCount());

    while (p < end) {
        const qsizetype nl = QStringView(p, end).indexOf(u'\n');
        const QChar *eol = nl < 0 ? end : p + nl;
        const QChar *lineEnd = (eol > p && eol[-1] == u'\r') ? eol - 1 : eol;
        ++line;
        const QChar *b = p;
        p = eol + 1;
        if (columns.isEmpty()) {
            if (b == lineEnd || *b == u'#')
                continue;
            // Header: field names.
            for (QStringView name : QStringView(b, lineEnd).split(u'\t')) {
                const int f = t.fieldIndex(name.toString());
                if (f < 0 && !name.startsWith(u'_'))
                    fail(t, line, QStringLiteral("unknown field %1").arg(name));
                columns.append(f);
            }
            continue;
        }
        if (b == lineEnd)
            continue;
        const qsizetype rowStart = values.size();
        values.resize(rowStart + t.fieldCount());
        QVariant *row = values.data() + rowStart;
        int col = 0;
        const QChar *c = b;
        while (true) {
            // Values are short: a plain scan beats a search call per value.
            const QChar *ce = c;
            bool escaped = false;
            for (; ce != lineEnd && *ce != u'\t'; ++ce)
                escaped |= *ce == u'\\';
            if (col >= columns.size())
                fail(t, line, QStringLiteral("more values than fields"));
            const int f = columns[col];
            const QStringView v(c, ce);
            if (f >= 0 && !(v.size() == 2 && v[0] == u'\\' && v[1] == u'N')) {
                const FieldDef &fd = t.fields()[f];
                switch (fd.type) {
                case FieldType::Integer: {
                    int n = 0;
                    if (!parseInt(v, n))
                        fail(t, line, QStringLiteral("%1 is not a number").arg(fd.name));
                    row[f] = n;
                    break;
                }
                case FieldType::Date: {
                    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
                    if (!d.isValid())
                        fail(t, line, QStringLiteral("%1 is not a date").arg(fd.name));
                    row[f] = d;
                    break;
                }
                case FieldType::Blob:
                    row[f] = blobValue(t, line, textValue(v, escaped, false));
                    break;
                default:
                    row[f] = textValue(v, escaped, textOutlivesRows);
                }
            }
            ++col;
            if (ce == lineEnd)
                break;
            c = ce + 1;
        }
        if (col != columns.size())
            fail(t, line, QStringLiteral("%1 values for %2 fields").arg(col).arg(columns.size()));
    }
    return values;
}

QVector<QVariant> parseTableText(const Table &t, const QByteArray &utf8)
{
    // QString::fromUtf8 drops a leading mark by itself; this decoder leaves every mark to the
    // parser, so both forms of a text read alike.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return parseTableText(t, QString(decode(utf8)), false);
}

QStringView compiledTableText(const QString &resourcePath)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the compiled tables are stored as UTF-16LE");
    const QResource r(resourcePath);
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const qsizetype size = r.size() / qsizetype(sizeof(char16_t));
    if (quintptr(r.data()) % alignof(char16_t) == 0)
        return QStringView(reinterpret_cast<const char16_t *>(r.data()), size);
    // A resource placed at an odd address cannot be read as UTF-16 in place: keep one aligned
    // copy for the rest of the run, since the rows point into it.
    static QMutex lock;
    static QHash<QString, QString> copies;
    const QMutexLocker guard(&lock);
    auto it = copies.find(resourcePath);
    if (it == copies.end()) {
        QString copy(size, Qt::Uninitialized);
        memcpy(copy.data(), r.data(), size_t(size) * sizeof(char16_t));
        it = copies.insert(resourcePath, copy);
    }
    return *it;
}
