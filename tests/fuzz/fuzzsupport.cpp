#include "fuzzsupport.h"

#include "app/fonts.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString text(FuzzedDataProvider &in, size_t maxBytes)
{
    const std::string s = in.ConsumeRandomLengthString(maxBytes);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void guiApp()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the whole run
    RegisterProgramFonts();
}

bool validEan13(const QString &s)
{
    if (s.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        sum += (s[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

QString visible(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

void fail(const char *rule, const QString &detail)
{
    std::fprintf(stderr, "\n== rule broken: %s\n   %s\n", rule, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
