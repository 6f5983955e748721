#pragma once

// Documents checked the way a scanner and a reader meet them: the card and the control sheet of a
// record are written as PDF files, and what pdftotext -bbox and zbarimg find in them is held
// against the prepared report. Shared by the ordinary and the penitentiary edition's tests.

#include "documents/fixture.h"
#include "documents/tools.h"

#include "core/report/controlsheet.h"
#include "core/report/regcard.h"
#include "core/report/report.h"
#include "core/report/reportcheck.h"
#include "core/report/richtext.h"
#include "documents/pdfexport.h"
#include "core/textinput.h"

#include <QFileInfo>
#include <QTextDocument>

#include <set>

namespace limits_test {

// pdftotext's word boxes run from the font's ascent to its descent; the strips above the
// capitals and below the baseline are left out when boxes are compared, as ink rarely fills them.
inline QRectF inkOf(const QRectF &word, bool turned = false)
{
    if (turned) {  // the line runs upward: ascent and descent lie left and right
        const double strip = 0.15 * word.width();
        return word.adjusted(strip, 0, -strip, 0);
    }
    const double strip = 0.15 * word.height();
    return word.adjusted(0, strip, 0, -strip);
}

inline QString squeezed(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace())
            out += c;
    return out;
}

struct Element {
    int item;
    QRectF box;
    QString text;
    bool turned;
    QVector<PdfWord> words;
};

// Every word of every element found in its frame, none over another element's word, a barcode,
// a mark or a photograph frame, none outside the printable area; the barcodes read as `barcodes`.
inline void CheckPdf(const ReportDocument &doc, const QString &pdf, const QStringList &barcodes,
                     const QString &workDir)
{
    SCOPED_TRACE(doc.title.toStdString());
    for (const ReportProblem &p : ReportProblems(doc))
        ADD_FAILURE() << "report check: " << p.item.toStdString() << ": " << p.message.toStdString() << " ["
                      << p.text.toStdString() << "]";
    ASSERT_EQ(doc.pages.size(), 1);
    const QVector<ReportItem> &items = doc.pages[0].items;
    QVector<Element> elements;
    QVector<QRectF> obstacles;
    QVector<int> obstacleItem;
    for (int i = 0; i < items.size(); ++i) {
        const ReportItem &it = items[i];
        if (it.kind == ReportItem::Kind::Text && !squeezed(it.plainText()).isEmpty())
            elements.push_back({i, it.r, it.plainText(), it.rotation != 0, {}});
        else if (it.kind == ReportItem::Kind::RichText && it.doc)
            elements.push_back({i, it.r, it.doc->toPlainText(), false, {}});
        else if (it.kind == ReportItem::Kind::Barcode
                 || (it.kind == ReportItem::Kind::Box && (it.name == u"mark" || it.name == u"photo"))) {
            obstacles << it.r;
            obstacleItem << i;
        }
    }
    const QPointF margins(doc.marginsMm.left(), doc.marginsMm.top());
    const QRectF area(QPointF(0, 0), doc.printableMm());
    const QVector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    for (PdfWord w : words) {
        w.mm.translate(-margins);
        const QPointF c = w.mm.center();
        Element *owner = nullptr;
        for (Element &e : elements) {
            if (!e.box.adjusted(-0.3, -0.5, 0.3, 0.5).contains(c))
                continue;
            bool onInk = e.turned || items[e.item].kind == ReportItem::Kind::RichText;
            for (const InkBox &b : TextInk(items[e.item]))
                onInk = onInk || b.mm.adjusted(-1, -1, 1, 1).contains(c);
            if (!owner || onInk)
                owner = &e;
            if (onInk)
                break;
        }
        if (!owner) {
            ADD_FAILURE() << "word outside every element: " << w.text.toStdString();
            continue;
        }
        owner->words << w;
        const QRectF ink = inkOf(w.mm, owner->turned);
        EXPECT_TRUE(area.adjusted(-0.05, -0.05, 0.05, 0.05).contains(ink)) << "off the page: " << w.text.toStdString();
        EXPECT_TRUE(owner->box.adjusted(-0.3, -0.5, 0.3, 0.5).contains(ink))
            << "outside its frame " << items[owner->item].name.toStdString() << ": " << w.text.toStdString();
    }
    for (Element &e : elements) {
        const ReportItem &it = items[e.item];
        std::sort(e.words.begin(), e.words.end(), [](const PdfWord &a, const PdfWord &b) {
            if (std::abs(a.mm.top() - b.mm.top()) > 0.8)
                return a.mm.top() < b.mm.top();
            return a.mm.left() < b.mm.left();
        });
        QString found;
        for (const PdfWord &w : e.words)
            found += w.text;
        QString want = squeezed(e.text);
        found = squeezed(found);
        if (e.turned) {
            std::sort(want.begin(), want.end());
            std::sort(found.begin(), found.end());
        }
        found.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        if (found != want) {
            qsizetype same = 0;
            while (same < found.size() && same < want.size() && found[same] == want[same])
                ++same;
            ADD_FAILURE() << "words of " << it.name.toStdString() << " differ after «"
                          << want.mid(std::max<qsizetype>(0, same - 20), 20).toStdString() << "»: found «"
                          << found.mid(same, 30).toStdString() << "», expected «" << want.mid(same, 30).toStdString()
                          << "»";
        }
    }
    // No word over a word of another element, a barcode, a mark or a frame.
    for (int a = 0; a < elements.size(); ++a) {
        for (const PdfWord &wa : elements[a].words) {
            const QRectF ia = inkOf(wa.mm, elements[a].turned).adjusted(0.05, 0.05, -0.05, -0.05);
            for (int b = a + 1; b < elements.size(); ++b)
                for (const PdfWord &wb : elements[b].words)
                    EXPECT_FALSE(ia.intersects(inkOf(wb.mm, elements[b].turned)))
                        << wa.text.toStdString() << " over " << wb.text.toStdString();
            for (int o = 0; o < obstacles.size(); ++o) {
                const bool ownFrame = items[obstacleItem[o]].name == u"photo" && items[elements[a].item].name == u"photoText";
                EXPECT_TRUE(ownFrame || !ia.intersects(obstacles[o]))
                    << wa.text.toStdString() << " over " << items[obstacleItem[o]].name.toStdString();
            }
        }
    }
    if (!barcodes.isEmpty()) {
        std::set<QString> unique(barcodes.begin(), barcodes.end());
        QStringList want(unique.begin(), unique.end());
        EXPECT_EQ(DecodeBarcodes(pdf, workDir).join(u' ').toStdString(), want.join(u' ').toStdString());
    }
}

// Each value stands whole, in order, in the text of one element (the PDF's words have been held
// against the elements' texts above).
inline void ExpectValuesPrinted(const ReportDocument &doc, const QStringList &values)
{
    QStringList texts;
    for (const ReportItem &it : doc.pages.value(0).items)
        texts << squeezed(it.kind == ReportItem::Kind::RichText && it.doc ? it.doc->toPlainText() : it.plainText());
    for (const QString &v : values) {
        const QString want = squeezed(v);
        bool found = false;
        for (const QString &t : texts)
            found = found || t.contains(want);
        EXPECT_TRUE(found) << "not printed: " << v.toStdString();
    }
}

inline QStringList CardBarcodes(const TDM &dm)
{
    QStringList v;
    for (const char *name : {"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"})
        v << dm.ReportVars.text(QString::fromLatin1(name));
    return v;
}

}  // namespace limits_test

namespace limits_test {

// Text of whole Ukrainian words, exactly n characters long (the last word cut if need be).
inline QString WordsOfLength(int n, const QString &words)
{
    QString s;
    while (s.size() < n)
        s += words + u' ';
    s = s.left(n);
    if (s.endsWith(u' '))
        s[s.size() - 1] = u'я';
    return s;
}

// A record at the limits of what the wizard accepts, or with what a hostile paste would leave.
struct LimitRecord {
    const char *what;
    int regType = 101;
    int streetType = 5;  // "проспект ": the longest short form
    QString street, house, flat;
    int umovi = 9;
    QString conclusionNum;
    int translate = 3;  // with conditions: six enclosure rows
    QVector<int> subjects{1, 4, 17, 2};  // the four longest names
    QString phones = QString(26, u'9');
    int docType = 2;
    int bullLang = 1;
    bool fullCentre = true;
};

class LimitsTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        dm->openTable(dm->mdKOATUU);
        dm->openTable(dm->mdSchools);
        ASSERT_TRUE(tmp.isValid());
    }

    // The row of the longest value of a field among the rows a test picks.
    template <typename Pick>
    int longest(Table *t, const char *field, Pick pick)
    {
        int best = -1;
        qsizetype len = -1;
        for (int row = 0; row < t->rowCount(); ++row) {
            if (!pick(row))
                continue;
            const qsizetype n = t->valueAt(row, QString::fromLatin1(field)).toString().size();
            if (n > len) {
                len = n;
                best = row;
            }
        }
        return best;
    }

    // The regional centre at the widths its table allows, but for the postal address, which
    // stops where the inventory's "Куди" line is full at its smallest size.
    void setFullCentre()
    {
        Table *rc = dm->mdRegCenters;
        QVector<Table::Row> rows(1, Table::Row(rc->fieldCount()));
        auto set = [&](const char *f, const QString &v) { rows[0][rc->fieldIndex(QString::fromLatin1(f))] = v; };
        rows[0][rc->fieldIndex("RCID")] = 1;
        const QString centre = QStringLiteral("Дніпропетровського регіонального центру оцінювання якості освіти");
        set("RCNameR", WordsOfLength(255, centre));
        set("RCShortR", WordsOfLength(50, QStringLiteral("Дніпропетровського РЦОЯО")));
        set("BossD", WordsOfLength(150, QStringLiteral("Щербатюку Олександрові Володимировичу")));
        set("RPhones", WordsOfLength(50, QStringLiteral("(0562) 000-00-01, (0562) 000-00-02")));
        set("PlaceAddress", WordsOfLength(kCentrePlaceLimit, QStringLiteral("вул. Шевченка, буд. 8, а/с 1234")));
        set("TerAddress", WordsOfLength(kCentreTerLimit, QStringLiteral("м.Дніпропетровськ, Дніпропетровська область")));
        set("PostIndex", QStringLiteral("49000"));
        rc->setRows(rows);
        rc->open();
        rc->first();
    }

    void tick(const QVector<int> &subjects)
    {
        Table *s = dm->mdSubjects;
        for (int row = 0; row < s->rowCount(); ++row) {
            s->locate("SubjID", s->valueAt(row, "SubjID"));
            const int id = s->value("SubjID").toInt();
            s->setValue("Checked", subjects.contains(id) ? 1 : 0);
            s->setValue("LangID", s->value("CanSelectLang").toInt() ? 2 : QVariant());
        }
    }

    // The record as the wizard leaves it, then the steps of the print sequence that compute what
    // the documents print.
    void apply(const LimitRecord &r)
    {
        if (r.fullCentre)
            setFullCentre();
        setStudent("RegType", r.regType);
        setStudent("DocType", r.docType);
        setStudent("BullLang", r.bullLang);
        setStudent("Phones", r.phones);
        setStudent("BirthDay", QDate(1920, 2, 29));
        setStudent("Umovi", r.umovi);
        setStudent("Translate", r.translate);
        setStudent("ConclusionNum", r.umovi ? QVariant(r.conclusionNum) : QVariant());
        setStudent("ConclusionDate", r.umovi ? QVariant(QDate(2012, 12, 31)) : QVariant());
        Table *sc = dm->mdSchools;
        const bool prison = r.regType == 104;
        const int school = longest(sc, "FullInfo", [&](int row) {
            return sc->valueAt(row, "IsPrison").toInt() == (prison ? 1 : 0);
        });
        setStudent("SCID", sc->valueAt(school, "EOID"));
        if (prison) {
            for (const char *f : {"TerPlace", "PostIndex", "StreetType", "StreetName", "HouseNum"})
                setStudent(f, sc->valueAt(school, QString::fromLatin1(f)));
            setStudent("FlatNum", QVariant());
        } else {
            Table *k = dm->mdKOATUU;
            const int place = longest(k, "TerAddress", [&](int row) {
                const int type = k->valueAt(row, "TerType").toInt();
                return type != 0 && type != 8;
            });
            setStudent("TerPlace", k->valueAt(place, "TerID"));
            setStudent("PostIndex", QStringLiteral("49000"));
            setStudent("StreetType", r.streetType);
            setStudent("StreetName", r.street);
            setStudent("HouseNum", r.house);
            setStudent("FlatNum", r.flat);
        }
        tick(r.subjects);
        dm->GetRegNum();
        position();
        dm->GetSelectedSubjs();
        dm->GetFullAddress();
        dm->GetFullSchool();
        dm->GenerateBarCodes();
        dm->GetOpys();
    }

    // Both documents written and checked.
    void exportAndCheck(const QString &name)
    {
        const ReportDocument card = dm->rptRegCard->prepare();
        const QString cardPdf = tmp.filePath(name + QStringLiteral("-card.pdf"));
        ASSERT_EQ(WriteProtectedPdf(card, cardPdf), QString());
        CheckPdf(card, cardPdf, CardBarcodes(*dm), tmp.path());
        const Table &st = *dm->mdStudent, &rc = *dm->mdRegCenters;
        QStringList cardValues{rc.text("RCNameR"), rc.text("BossD"), st.text("FullSchoolInfo"), st.text("Phones"),
                               dm->mdDocTypes->text("DocTypeName"), dm->mdStudyLangs->text("LangName")};
        for (const char *f : {"HouseNum", "FlatNum"})
            cardValues << SanitizeSingleLine(st.text(QString::fromLatin1(f))).trimmed();
        // A street type 0 leaves the street name out; no special conditions leave out the conclusion.
        if (st.value("StreetType").toInt() != 0)
            cardValues << SanitizeSingleLine(st.text("StreetName")).trimmed().mid(1);
        if (st.value("Umovi").toInt() != 0)
            cardValues << SanitizeSingleLine(st.text("ConclusionNum"));
        cardValues << dm->mdKOATUU->valueAt(dm->mdKOATUU->rowsWithValue("TerID", st.value("TerPlace")).value(0), "TerAddress")
                          .toString();
        for (int k = 1; k <= 4; ++k)
            cardValues << dm->mdSubjLang->text(QStringLiteral("Subj%1Name").arg(k))
                       << dm->mdSubjLang->text(QStringLiteral("Lang%1Name").arg(k));
        ExpectValuesPrinted(card, cardValues);
        const ReportDocument sheet = dm->rptOther->prepare();
        const QString sheetPdf = tmp.filePath(name + QStringLiteral("-sheet.pdf"));
        ASSERT_EQ(WriteProtectedPdf(sheet, sheetPdf), QString());
        CheckPdf(sheet, sheetPdf, {}, tmp.path());
        QStringList sheetValues{QStringLiteral("Телефон інформаційної підтримки ") + rc.text("RCNameR")};
        for (const char *f : {"RCNameR", "RCShortR", "PlaceAddress", "TerAddress", "RPhones"})
            sheetValues << rc.text(QString::fromLatin1(f));
        for (int k = 1; k <= 6; ++k)
            sheetValues << dm->mdOther->text(QStringLiteral("name%1").arg(k));
        ExpectValuesPrinted(sheet, sheetValues);
        // Kept for a look by eye when asked for.
        const QString keep = qEnvironmentVariable("TERSA_SHOT_DIR");
        if (!keep.isEmpty())
            for (const QString &f : {cardPdf, sheetPdf})
                QFile::copy(f, QDir(keep).filePath(QFileInfo(f).fileName()));
    }

    // The longest postal address of a regional centre the inventory prints: its "Куди" line holds
    // PlaceAddress, TerAddress and the postal code in four lines of 5 pt.
    static constexpr int kCentrePlaceLimit = 60, kCentreTerLimit = 180;

    QTemporaryDir tmp;
};

}  // namespace limits_test
