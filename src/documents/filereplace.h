#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Puts a file in place whole or not at all. The bytes are written and flushed to the disk in the
// target's folder before the file gets a name, so a full disk, a folder that cannot be written,
// or a program killed half-way never leaves the user a cut-off document, and an older file of
// the same name stays as it was until the new one replaces it in one step.
//
// A symbolic link is written through: the file it leads to gets the new contents and the link
// stays. A file its owner protected from writing, or another user's file this user may not
// change, is left alone.
struct TFileReplaceResult {
    enum Failure {
        None,
        NoFolder,
        NoPermission,    // the folder cannot be written into
        ReadOnlyDisk,    // the folder is on a disk mounted read-only
        NoSpace,
        TargetIsFolder,
        FileProtected,   // the user's own file, protected from writing
        FileNotOurs,     // another user's file this user may not change
        NameTooLong,
        WorkingFileLost, // something else took the working file away while it was written
        Other,
    };
    Failure failure = None;
    int error = 0;  // errno of the call that failed
    QString path;   // the file or folder at fault, links resolved; empty when it is the one asked for
    explicit operator bool() const { return failure == None; }
};

// Moments of a replacement at which the program could be stopped (tests stop it there).
enum class TFileReplaceStep { Written, Named };
using TFileReplaceWatch = std::function<void(TFileReplaceStep)>;

TFileReplaceResult ReplaceFileContents(const QString &path, const QByteArray &bytes,
                                       const TFileReplaceWatch &watch = {});

// What ReplaceFileContents would find before it writes a byte: whether the folder is there and
// takes a new file, and whether a file already there may be replaced. Leaves nothing behind.
TFileReplaceResult CheckFileReplaceable(const QString &path);

// Names of the hidden working files a replacement makes beside its target: nothing a user would
// take for a document. A run stopped half-way can leave one; a later replacement in that folder
// removes it once no running replacement can own it.
bool IsReplaceWorkingFile(const QString &fileName);

// One Ukrainian sentence (or two) that tells the user what went wrong and what to do. size is
// the file's size in bytes, negative when not known yet.
QString FileReplaceReason(const TFileReplaceResult &r, const QString &path, qint64 size);
