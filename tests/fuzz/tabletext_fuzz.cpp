// The reader of the table text format (data/tables/). Any text either gives whole rows of
// values of the fields' types or a TableError, and reads the same whether its values are
// copied or point into it. Rows written out in the format (escapes, \N for Null, columns in
// any order, ignored "_" columns) read back as they were.
#include "fuzzsupport.h"

#include "core/dm.h"

#include <memory>

namespace {

TDM &dataModule()
{
    static const std::unique_ptr<TDM> dm = std::make_unique<TDM>();  // tables made, none loaded
    return *dm;
}

bool ofFieldType(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return true;
    switch (type) {
    case FieldType::Integer: return v.typeId() == QMetaType::Int;
    case FieldType::Date: return v.typeId() == QMetaType::QDate && v.toDate().isValid();
    default: return v.typeId() == QMetaType::QString;
    }
}

QString describe(const Table &t, const QString &text)
{
    return t.tableName() + QStringLiteral(": ") + fuzz::visible(text.left(400));
}

void anyText(const Table &t, const QString &text)
{
    QVector<QVariant> copied, inPlace;
    bool copiedFailed = false, inPlaceFailed = false;
    try {
        copied = parseTableText(t, text.toUtf8());
    } catch (const TableError &e) {
        copiedFailed = true;
        FUZZ_CHECK(QString::fromStdString(e.what()).startsWith(t.tableName()), describe(t, text));
    }
    try {
        inPlace = parseTableText(t, QStringView(text), true);
    } catch (const TableError &) {
        inPlaceFailed = true;
    }
    FUZZ_CHECK(copiedFailed == inPlaceFailed, describe(t, text));
    if (copiedFailed)
        return;
    FUZZ_CHECK(copied.size() % t.fieldCount() == 0, describe(t, text));
    FUZZ_CHECK(copied == inPlace, describe(t, text));
    for (qsizetype i = 0; i < copied.size(); ++i)
        FUZZ_CHECK(ofFieldType(copied[i], t.fields()[i % t.fieldCount()].type), describe(t, text));
}

QString escaped(const QString &v)
{
    QString out;
    for (QChar c : v) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QVariant randomValue(FuzzedDataProvider &in, const FieldDef &f)
{
    if (in.ConsumeIntegralInRange(0, 7) == 0)
        return {};
    switch (f.type) {
    case FieldType::Integer:
        return in.ConsumeIntegral<int>();
    case FieldType::Date:
        return QDate(1, 1, 1).addDays(in.ConsumeIntegralInRange(0, 3652058));
    default: {
        QString s = fuzz::text(in, 60);
        if (f.type == FieldType::Blob && s.startsWith(u'@'))
            s.prepend(u' ');  // "@name" is a reference to a compiled page, not a value
        return s;
    }
    }
}

QString written(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return QStringLiteral("\\N");
    if (type == FieldType::Date)
        return v.toDate().toString(Qt::ISODate);
    return escaped(v.toString());
}

void roundTrip(FuzzedDataProvider &in, const Table &t)
{
    const int n = t.fieldCount();
    // Columns in a shuffled order, some fields left out (read as Null), an ignored column.
    QList<int> order;
    for (int f = 0; f < n; ++f)
        if (in.ConsumeIntegralInRange(0, 5) != 0)
            order.insert(in.ConsumeIntegralInRange<qsizetype>(0, order.size()), f);
    const qsizetype ignoredAt = in.ConsumeIntegralInRange<qsizetype>(0, order.size() + 1);
    if (ignoredAt <= order.size())
        order.insert(ignoredAt, -1);
    if (order.isEmpty())
        return;
    QStringList header;
    for (int f : order)
        header << (f < 0 ? QStringLiteral("_note") : t.fields()[f].name);
    QString text = QStringLiteral("# a comment before the header\n") + header.join(u'\t') + u'\n';
    QVector<QVariant> want;
    const int rows = in.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(n);
        QStringList cells;
        for (int f : order) {
            if (f < 0) {
                cells << escaped(fuzz::text(in, 20));
                continue;
            }
            row[f] = randomValue(in, t.fields()[f]);
            cells << written(row[f], t.fields()[f].type);
        }
        const QString line = cells.join(u'\t');
        if (line.isEmpty())
            continue;  // an empty line is no row
        want += row;
        text += line + (in.ConsumeBool() ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    }
    QVector<QVariant> got;
    try {
        got = parseTableText(t, text.toUtf8());
    } catch (const TableError &e) {
        fuzz::fail("rows written in the format read back", describe(t, text) + u' ' + QString::fromStdString(e.what()));
    }
    FUZZ_CHECK(got == want, describe(t, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QList<Table *> tables = dataModule().tables();
    const Table &t = *tables[in.ConsumeIntegralInRange<qsizetype>(0, tables.size() - 1)];
    if (in.ConsumeBool())
        roundTrip(in, t);
    else
        anyText(t, fuzz::text(in, 2000));
    return 0;
}
