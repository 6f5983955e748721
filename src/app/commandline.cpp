#include "app/commandline.h"

#include "app/identity.h"
#include "core/aboutinfo.h"
#include "core/edition.h"

#include <QStringList>

#include <xcb/xcb.h>

#include <cstring>

namespace {

// Qt's own options as QGuiApplication, QApplication and the xcb plugin read them (with one
// dash or two): whether the next argument is their value, and whether Qt also reads the value
// joined by "=" (for the others Qt would not see the option, and it must not pass here).
struct QtOption {
    const char *name;
    bool takesValue;
    bool joined = false;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowtitle", true}, {"title", true},
    {"qwindowicon", true}, {"icon", true}, {"session", true}, {"display", true}, {"name", true},
    {"visual", true}, {"style", true, true}, {"stylesheet", true, true}, {"qmljsdebugger", true, true},
    {"reverse", false}, {"widgetcount", false}, {"testability", false}, {"nograb", false},
    {"dograb", false}, {"sync", false},
};

const QtOption *qtOption(const QByteArray &name)
{
    for (const QtOption &o : kQtOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

QString quoted(const char *arg) { return QStringLiteral("«%1»").arg(QString::fromLocal8Bit(arg)); }

QString programTitle()
{
    return PrisonEdition ? QStringLiteral("ТЕРСА 2013 для установ виконання покарань") : QStringLiteral("ТЕРСА 2013");
}

void put(std::FILE *f, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fflush(f);
}

}  // namespace

TCommandLine ReadCommandLine(int argc, const char *const *argv)
{
    TCommandLine cl;
    const auto wrong = [&](const QString &why) {
        cl.action = TCommandLine::Wrong;
        cl.wrong = why;
        return cl;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0')
            return wrong(QStringLiteral("зайвий аргумент %1: програма не приймає назв файлів").arg(quoted(arg)));
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            cl.action = TCommandLine::Help;
            continue;
        }
        if (std::strcmp(arg, "--version") == 0) {
            if (cl.action != TCommandLine::Help)
                cl.action = TCommandLine::Version;
            continue;
        }
        QByteArray name(arg + (arg[1] == '-' ? 2 : 1));
        QByteArray value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf('='); eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        const QtOption *o = qtOption(name);
        if (!o || (hasValue && !o->joined))
            return wrong(QStringLiteral("невідомий параметр %1").arg(quoted(arg)));
        if (o->takesValue && !hasValue) {
            if (i + 1 >= argc)
                return wrong(QStringLiteral("параметр %1 потребує значення").arg(quoted(arg)));
            value = argv[++i];
        }
        if (name == "platform")
            cl.platform = value;
        else if (name == "display")
            cl.display = value;
    }
    return cl;
}

QString HelpText()
{
    const QString program = ProgramName();
    QString text = QStringLiteral("Використання: %1 [ПАРАМЕТР]\n"
                                  "%2: підготовка документів для реєстрації на зовнішнє тестування.\n\n"
                                  "Параметри:\n"
                                  "  -h, --help     показати цю довідку й завершити роботу\n"
                                  "      --version  показати версію програми й завершити роботу\n\n"
                                  "Програма приймає також стандартні параметри Qt (-platform, -display, -style тощо).\n\n"
                                  "Коди завершення:\n"
                                  "  0      роботу завершено звичайно\n"
                                  "  1      програма не змогла працювати (немає графічного сеансу, не вдалося\n"
                                  "         завантажити довідник тощо)\n"
                                  "  2      неправильний командний рядок\n"
                                  "  128+N  роботу перервано сигналом N (SIGHUP, SIGINT, SIGTERM)\n")
                       .arg(program, programTitle());
    return text;
}

QString ProgramVersionLines()
{
    return QStringLiteral("%1 (%2)\n%3\n").arg(programTitle(), ProgramName(), VersionText(ProgramVersion()));
}

QString NoDisplayText()
{
    return QStringLiteral("%1: немає доступного графічного сеансу (X11 або Wayland), тому вікно програми не "
                          "можна показати; запустіть програму в графічному середовищі.\n")
        .arg(ProgramName());
}

bool NoUsableDisplay(const TCommandLine &cl)
{
    const QByteArray platform = cl.platform.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : cl.platform;
    // "xcb" or "xcb:option=value"; a list of fallbacks or another platform is Qt's to judge.
    if (!platform.isEmpty() && platform != "xcb" && !platform.startsWith("xcb:"))
        return false;
    const QByteArray display = cl.display.isEmpty() ? qgetenv("DISPLAY") : cl.display;
    if (!display.isEmpty()) {
        xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
        const bool reached = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        if (reached)
            return false;
    }
    // Without a platform asked for, Qt may take a Wayland session of its own accord.
    return !(platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty());
}

int AnswerBeforeStart(int argc, const char *const *argv, std::FILE *out, std::FILE *err)
{
    const TCommandLine cl = ReadCommandLine(argc, argv);
    switch (cl.action) {
    case TCommandLine::Help:
        put(out, HelpText());
        return 0;
    case TCommandLine::Version:
        put(out, ProgramVersionLines());
        return 0;
    case TCommandLine::Wrong:
        put(err, QStringLiteral("%1: %2\nПерелік параметрів: %1 --help\n").arg(ProgramName(), cl.wrong));
        return 2;
    case TCommandLine::Run:
        break;
    }
    if (NoUsableDisplay(cl)) {
        put(err, NoDisplayText());
        return 1;
    }
    return -1;
}
