#pragma once

#include "core/dm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

// Running the real tools on the written files.
struct ToolResult {
    int exitCode = -1;
    QString out;  // standard output
    QString err;
};

inline ToolResult RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A word of pdftotext -bbox, its box in mm from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF mm;
};

inline QVector<PdfWord> PdfWords(const QString &pdf, int page = 1)
{
    const ToolResult r = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QVector<PdfWord> words;
    const double k = 25.4 / 72;
    for (auto m = word.globalMatch(r.out); m.hasNext();) {
        const auto w = m.next();
        const double x0 = w.captured(1).toDouble(), y0 = w.captured(2).toDouble();
        const double x1 = w.captured(3).toDouble(), y1 = w.captured(4).toDouble();
        QString text = w.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({text, QRectF(QPointF(x0 * k, y0 * k), QPointF(x1 * k, y1 * k))});
    }
    return words;
}

// The text of a PDF with every run of white space made one space.
inline QString PdfText(const QString &pdf)
{
    return RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out.simplified();
}

// The values of the barcodes zbarimg finds on a page rendered at 300 dpi, sorted (zbar reports
// each value once).
inline QStringList DecodeBarcodes(const QString &pdf, const QString &workDir, int page = 1)
{
    const QString png = QDir(workDir).filePath(QStringLiteral("barcodes-page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, png});
    QStringList values =
        RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
            .out.split(u'\n', Qt::SkipEmptyParts);
    values.sort();
    return values;
}

// qpdf's account of the protection: opens without a password, printing the only permission,
// AES-256; the owner password opens it as owner, another one does not.
inline void ExpectPrintOnlyProtection(const QString &pdf, const QByteArray &ownerPassword)
{
    const ToolResult enc = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), pdf});
    ASSERT_EQ(enc.exitCode, 0) << (enc.out + enc.err).toStdString();
    const QStringList expected = {
        QStringLiteral("R = 6"),
        QStringLiteral("User password = \n"),
        QStringLiteral("print low resolution: allowed"),
        QStringLiteral("print high resolution: allowed"),
        QStringLiteral("modify document assembly: not allowed"),
        QStringLiteral("modify forms: not allowed"),
        QStringLiteral("modify annotations: not allowed"),
        QStringLiteral("modify other: not allowed"),
        QStringLiteral("modify anything: not allowed"),
        QStringLiteral("extract for any purpose: not allowed"),
        QStringLiteral("stream encryption method: AESv3"),
    };
    for (const QString &line : expected)
        EXPECT_TRUE(enc.out.contains(line)) << line.toStdString() << "\n" << enc.out.toStdString();
    const ToolResult owner = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=") + QString::fromUtf8(ownerPassword),
                                                              QStringLiteral("--show-encryption"), pdf});
    EXPECT_TRUE(owner.out.contains(QStringLiteral("Supplied password is owner password")));
    const ToolResult wrong = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=xxxx"),
                                                              QStringLiteral("--show-encryption"), pdf});
    EXPECT_FALSE(wrong.out.contains(QStringLiteral("owner password")));
}

// Answers the data module's save dialog while it is shown: the script gets the dialog each time
// it appears and must close it (accept or reject).
class SaveDialogScript {
public:
    explicit SaveDialogScript(std::function<void(QFileDialog &)> script) : m_script(std::move(script))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QFileDialog *d = DM ? DM->SVD : nullptr;
            const bool visible = d && d->isVisible();
            if (visible && !m_wasVisible) {
                ++appearances;
                m_script(*d);
            }
            m_wasVisible = visible && d->isVisible();
        });
        m_timer.start(5);
    }
    int appearances = 0;

private:
    std::function<void(QFileDialog &)> m_script;
    QTimer m_timer;
    bool m_wasVisible = false;
};
