#pragma once

#include "core/dm.h"
#include "core/ean13.h"
#include "documents/systemopen.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStandardPaths>
#include <QTemporaryDir>

// A data module of its own for each test, with the small tables opened, one regional centre
// positioned and an applicant record filled the way the wizard leaves it before printing.
class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save dialog keeps its history in Qt's settings: keep the tests' folders out of the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        m_previousDM = DM;
        dm = new TDM;
        DM = dm;
        for (Table *t : {dm->mdProcess, dm->mdDocTypes, dm->mdRegions, dm->mdStreetTypes, dm->mdSubjects,
                         dm->mdStudyLangs, dm->mdLangs, dm->mdLangsLitW, dm->mdUmovi, dm->mdSubjLangTrans,
                         dm->mdRegTypes})
            dm->openTable(t);
        dm->prepareStudent();
        setCentre();
        setApplicant();
    }

    void TearDown() override
    {
        delete dm;
        DM = m_previousDM;
    }

    void setCentre()
    {
        Table *rc = dm->mdRegCenters;
        QVector<Table::Row> rows(1, Table::Row(rc->fieldCount()));
        auto set = [&](const char *f, const QString &v) { rows[0][rc->fieldIndex(QString::fromLatin1(f))] = v; };
        rows[0][rc->fieldIndex("RCID")] = 1;
        set("RCNameR", QStringLiteral("Київського регіонального центру оцінювання якості освіти"));
        set("RCShortR", QStringLiteral("Київського РЦОЯО"));
        set("PlaceAddress", QStringLiteral("а/с 37"));
        set("TerAddress", QStringLiteral("м. Київ"));
        set("PostIndex", QStringLiteral("03150"));
        set("RPhones", QStringLiteral("(044) 284-11-11"));
        set("BossD", QStringLiteral("Петренку Івану Степановичу"));
        rc->setRows(rows);
        rc->open();
        rc->first();
    }

    void setStudent(const char *field, const QVariant &v) { dm->mdStudent->setValue(QString::fromLatin1(field), v); }

    // Category 101, passport, no special conditions, Ukrainian and mathematics.
    void setApplicant()
    {
        setStudent("RegNum", QStringLiteral("0123456789"));
        setStudent("RegType", 101);
        setStudent("DocType", 1);
        setStudent("BirthDay", QDate(1996, 1, 1));
        setStudent("Phones", QStringLiteral("0501234567"));
        setStudent("Umovi", 0);
        setStudent("Translate", 0);
        setStudent("BullLang", 1);
        setStudent("TerPlace", QStringLiteral("8036100000"));
        setStudent("FullAddress", QStringLiteral("03150, м.Київ, Голосіївський район міста, вул. Велика Васильківська, буд. 100, кв. 5"));
        setStudent("FullSchoolInfo", QStringLiteral("Спеціалізована школа № 1 м. Києва\rРозташування закладу: Голосіївський район міста, м.Київ"));
        position();
        fillSubjects({QStringLiteral("Українська мова і література"), QStringLiteral("Математика")},
                     {QStringLiteral("*****"), QStringLiteral("українська")});
        const char *vars[] = {"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"};
        const char *payload[] = {"0123456789", "8036100000", "0000235065", "1100050315", "0501234567", "0111000001"};
        for (int i = 0; i < 6; ++i)
            dm->ReportVars.set(QString::fromLatin1(vars[i]),
                               AddEAN13CheckDigit(QString::fromLatin1(vars[i]).mid(7) + QString::fromLatin1(payload[i])));
    }

    // The rows the card prints from, as the print sequence and step 210 position them.
    void position()
    {
        dm->mdDocTypes->locate("DocTypeID", dm->mdStudent->value("DocType"));
        dm->mdStudyLangs->locate("LangID", dm->mdStudent->value("BullLang"));
        dm->mdUmovi->locate("UMID", dm->mdStudent->value("Umovi"));
    }

    void fillSubjects(const QStringList &subjects, const QStringList &langs)
    {
        Table *sl = dm->mdSubjLang;
        sl->close();
        sl->clearRows();
        sl->open();
        sl->append();
        for (int k = 1; k <= 4; ++k) {
            const bool used = k <= subjects.size();
            sl->setValue(QStringLiteral("Subj%1Name").arg(k), used ? subjects[k - 1] : QStringLiteral("*****"));
            sl->setValue(QStringLiteral("Lang%1Name").arg(k), used ? langs[k - 1] : QStringLiteral("*****"));
        }
        sl->post();
    }

    TDM *dm = nullptr;

private:
    TDM *m_previousDM = nullptr;
};

// Documents written to a folder of the test's own, and the files the program would have opened
// for the user recorded instead of opened.
class ExportTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        m_previousOpener = SetSystemOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        SetSystemOpener(m_previousOpener);
        DocumentsTest::TearDown();
    }

    QTemporaryDir tmp;
    QStringList opened;

private:
    SystemOpener m_previousOpener;
};

