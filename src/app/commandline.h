#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// The command line, read before the application object exists: the program's own options
// (--help, --version) need no display, and a wrong one must be named, not passed to Qt.
// Qt's own options (-platform, -display, -style ...) are let through with their values.
struct TCommandLine {
    enum Action { Run, Help, Version, Wrong };
    Action action = Run;
    QString wrong;        // for Wrong: what is wrong, one Ukrainian sentence naming the argument
    QByteArray platform;  // the value of -platform, when given
    QByteArray display;   // the value of -display, when given
};

TCommandLine ReadCommandLine(int argc, const char *const *argv);

QString HelpText();
QString ProgramVersionLines();
QString NoDisplayText();

// True when Qt would go to an X server (its default, or xcb asked for) and none can be reached,
// with no Wayland session either: Qt would print an English message and abort. Other window
// systems are left to Qt.
bool NoUsableDisplay(const TCommandLine &commandLine);

// What has to happen before the application object is made: answers --help and --version on
// out, names a wrong argument or a missing display on err. Returns the exit code when the
// program is to end here, -1 when it goes on.
int AnswerBeforeStart(int argc, const char *const *argv, std::FILE *out = stdout, std::FILE *err = stderr);
