#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Puts a file in place whole or not at all. The bytes are written and flushed to the disk in the
// target's folder before the file gets a name, so a full disk, a folder that cannot be written,
// or a program killed half-way never leaves the user a cut-off document, and an older file of
// the same name stays as it was until the new one replaces it in one step.
struct TFileReplaceResult {
    enum Failure { None, NoFolder, NoPermission, NoSpace, TargetIsFolder, Other };
    Failure failure = None;
    int error = 0;  // errno of the call that failed
    explicit operator bool() const { return failure == None; }
};

// Moments of a replacement at which the program could be stopped (tests stop it there).
enum class TFileReplaceStep { Written, Named };
using TFileReplaceWatch = std::function<void(TFileReplaceStep)>;

TFileReplaceResult ReplaceFileContents(const QString &path, const QByteArray &bytes,
                                       const TFileReplaceWatch &watch = {});

// Names of the hidden working files a replacement makes beside its target: nothing a user would
// take for a document, and removed by the next replacement in that folder if a run left one.
bool IsReplaceWorkingFile(const QString &fileName);

// One Ukrainian sentence (or two) that tells the user what went wrong and what to do.
QString FileReplaceReason(const TFileReplaceResult &r, const QString &path, qint64 size);
