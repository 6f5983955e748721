#pragma once

#include "core/dm.h"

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
