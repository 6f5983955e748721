#include "documents/filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kWorkPrefix = QStringLiteral(".tersa-");
const QString kWorkSuffix = QStringLiteral(".part");

// A working file whose maker cannot be asked whether it still runs (one made on another
// computer sharing the folder, or by an older version) is taken for a leftover only once it has
// not changed for a day: no export takes that long, even onto a slow stick or share.
constexpr qint64 kAbandonedAfterSecs = 24 * 60 * 60;

// Where a failing call stood: creating and writing the working file, or putting it in place.
// The same errno blames a different thing in each.
enum class Stage { Create, Rename };

class Fd {
public:
    explicit Fd(int fd = -1) : fd(fd) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // close() reports late write errors on some file systems (NFS).
    int release()
    {
        const int rc = ::close(fd);
        fd = -1;
        return rc;
    }
    int fd;
};

// The file the user named, with every symbolic link on the way to it followed.
struct Target {
    QString path;
    QString dir;
    QByteArray name;  // path, encoded for the system calls
    bool exists = false;
    mode_t mode = 0666;
};

// A process that may still be writing a working file: this boot of this machine and its space
// of process numbers, so that a number read from a name means the same process here. The boot's
// id is read first: a container or a new root often has no machine id, and process numbers
// start again at each boot anyway. Empty when none can be told; such names are then judged by
// age alone.
const QString &ownerMark()
{
    static const QString mark = [] {
        QByteArray id = QSysInfo::bootUniqueId();
        if (id.isEmpty())
            id = QSysInfo::machineUniqueId();
        char ns[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        if (id.isEmpty() || n <= 0)
            return QString();
        id += QByteArray(ns, int(n));
        return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(10));
    }();
    return mark;
}

QByteArray workingName()
{
    QString name = kWorkPrefix;
    if (!ownerMark().isEmpty())
        name += ownerMark() + u'-' + QString::number(::getpid()) + u'-';
    name += QString::number(QRandomGenerator::global()->generate64(), 36) + kWorkSuffix;
    return QFile::encodeName(name);
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Whether no running replacement can own this working file any more.
bool abandoned(const QFileInfo &file)
{
    const QString name = file.fileName();
    const QStringList parts =
        name.mid(kWorkPrefix.size(), name.size() - kWorkPrefix.size() - kWorkSuffix.size()).split(u'-');
    if (parts.size() == 3 && !ownerMark().isEmpty() && parts[0] == ownerMark()) {
        bool ok = false;
        const qint64 pid = parts[1].toLongLong(&ok);
        if (ok && pid > 0)
            return !processRuns(pid);
    }
    return file.lastModified().secsTo(QDateTime::currentDateTime()) > kAbandonedAfterSecs;
}

// Leftovers of replacements that were stopped between naming their file and moving it into
// place. Another program exporting into the same folder at this moment owns a working file
// too: taking that one away would wreck its export.
void removeLeftovers(const QString &dir)
{
    const QFileInfoList files = QDir(dir).entryInfoList({kWorkPrefix + u'*' + kWorkSuffix},
                                                        QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files)
        if (IsReplaceWorkingFile(file.fileName()) && abandoned(file))
            QFile::remove(file.absoluteFilePath());
}

// Why an existing file that may not be replaced is refused: its owner protected it, or it is
// another user's.
TFileReplaceResult::Failure fileRefusal(const Target &t)
{
    struct stat st {};
    if (::lstat(t.name.constData(), &st) != 0)
        return TFileReplaceResult::NoPermission;
    return st.st_uid == ::geteuid() ? TFileReplaceResult::FileProtected : TFileReplaceResult::FileNotOurs;
}

TFileReplaceResult::Failure classify(int error, Stage stage, const Target &t)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        // The folder held the working file a moment before the rename: if it is still there, it
        // is the working file that went, and blaming the folder would send the user looking for
        // a fault that is not there.
        return stage == Stage::Rename && QFileInfo(t.dir).isDir() ? TFileReplaceResult::WorkingFileLost
                                                                   : TFileReplaceResult::NoFolder;
    case EACCES:
    case EPERM:
        // The working file was made in the folder, so what refuses the rename is the file there.
        return stage == Stage::Rename ? fileRefusal(t) : TFileReplaceResult::NoPermission;
    case EROFS:
        return TFileReplaceResult::ReadOnlyDisk;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TFileReplaceResult::NoSpace;
    case EISDIR:
        return TFileReplaceResult::TargetIsFolder;
    case ENAMETOOLONG:
        return TFileReplaceResult::NameTooLong;
    default:
        return TFileReplaceResult::Other;
    }
}

TFileReplaceResult failed(int error, Stage stage, const Target &t) { return {classify(error, stage, t), error, t.path}; }

// A file already there is replaced only where a rewrite in place would be allowed: its owner
// left it writable, or, for another user's file, this user may write it.
TFileReplaceResult::Failure protection(const struct stat &st, const Target &t)
{
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) ? TFileReplaceResult::None : TFileReplaceResult::FileProtected;
    if (::faccessat(AT_FDCWD, t.name.constData(), W_OK, AT_EACCESS) == 0)
        return TFileReplaceResult::None;
    return errno == EROFS ? TFileReplaceResult::ReadOnlyDisk : TFileReplaceResult::FileNotOurs;
}

// Finds the file the path leads to and whether it may be written there, before anything is.
TFileReplaceResult examine(const QString &path, Target &t)
{
    t.path = QFileInfo(path).absoluteFilePath();
    // A link replaced by a plain file would cut the user's link and leave the file it led to old.
    for (int hops = 0; QFileInfo(t.path).isSymLink(); ++hops) {
        if (hops == 40)
            return {TFileReplaceResult::Other, ELOOP, t.path};
        t.path = QFileInfo(t.path).symLinkTarget();
    }
    t.dir = QFileInfo(t.path).absolutePath();
    t.name = QFile::encodeName(t.path);
    struct stat st {};
    if (::stat(t.name.constData(), &st) != 0) {
        if (errno == ENOENT && QFileInfo(t.dir).isDir())
            return {TFileReplaceResult::None, 0, t.path};  // a new file
        return failed(errno, Stage::Create, t);
    }
    t.exists = true;
    if (S_ISDIR(st.st_mode))
        return {TFileReplaceResult::TargetIsFolder, EISDIR, t.path};
    t.mode = st.st_mode & 07777;
    if (const TFileReplaceResult::Failure refused = protection(st, t); refused != TFileReplaceResult::None)
        return {refused, EACCES, t.path};
    return {TFileReplaceResult::None, 0, t.path};
}

// The target found and its folder open, for the working file to be made there.
TFileReplaceResult openFolder(const QString &path, Target &t, Fd &dirFd)
{
    if (const TFileReplaceResult r = examine(path, t); !r)
        return r;
    dirFd.fd = ::open(QFile::encodeName(t.dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd.fd < 0)
        return failed(errno, Stage::Create, t);
    return {TFileReplaceResult::None, 0, t.path};
}

// The working file, open for writing: unnamed until complete where the file system allows it
// (named stays empty), under a hidden working name otherwise. -1 with errno set on failure.
int openWorking(int dirFd, mode_t mode, QByteArray &named)
{
    const int fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = workingName();
        const int f = ::openat(dirFd, named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (f >= 0 || errno != EEXIST) {
            if (f < 0)
                named.clear();
            return f;
        }
    }
    named.clear();
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

bool IsReplaceWorkingFile(const QString &fileName)
{
    return fileName.startsWith(kWorkPrefix) && fileName.endsWith(kWorkSuffix);
}

TFileReplaceResult CheckFileReplaceable(const QString &path)
{
    Target t;
    Fd dirFd;
    if (const TFileReplaceResult r = openFolder(path, t, dirFd); !r)
        return r;
    // Making the working file is the one sure test that the folder takes a new file: permission
    // bits, access lists, a read-only disk and a share's own rules all answer it.
    QByteArray named;
    Fd probe(openWorking(dirFd.fd, t.mode, named));
    if (probe.fd < 0)
        return failed(errno, Stage::Create, t);
    if (!named.isEmpty())
        ::unlinkat(dirFd.fd, named.constData(), 0);
    return {TFileReplaceResult::None, 0, t.path};
}

TFileReplaceResult ReplaceFileContents(const QString &path, const QByteArray &bytes, const TFileReplaceWatch &watch)
{
    Target t;
    Fd dirFd;
    if (const TFileReplaceResult r = openFolder(path, t, dirFd); !r)
        return r;
    removeLeftovers(t.dir);

    QByteArray named;
    Fd file(openWorking(dirFd.fd, t.mode, named));
    if (file.fd < 0)
        return failed(errno, Stage::Create, t);
    auto dropNamed = [&] {
        if (!named.isEmpty())
            ::unlinkat(dirFd.fd, named.constData(), 0);
    };
    // An older file's permissions go to the new one, as a rewrite in place would keep them.
    if (t.exists)
        ::fchmod(file.fd, t.mode);  // the umask may have taken bits away
    // Every byte on the disk before the file can take the older one's place: a full disk shows
    // here (a write, or the flush of what the system held back), not in a cut-off document.
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
        const int error = errno;
        dropNamed();
        return failed(error, Stage::Create, t);
    }
    if (watch)
        watch(TFileReplaceStep::Written);
    if (named.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            named = workingName();
            if (::linkat(AT_FDCWD, self.constData(), dirFd.fd, named.constData(), AT_SYMLINK_FOLLOW) == 0)
                break;
            const int error = errno;
            named.clear();
            if (error != EEXIST)
                return failed(error, Stage::Create, t);
        }
        if (named.isEmpty())
            return failed(EEXIST, Stage::Create, t);
    }
    if (watch)
        watch(TFileReplaceStep::Named);
    if (file.release() != 0) {
        const int error = errno;
        dropNamed();
        return failed(error, Stage::Create, t);
    }
    if (::renameat(dirFd.fd, named.constData(), AT_FDCWD, t.name.constData()) != 0) {
        const int error = errno;
        dropNamed();
        return failed(error, Stage::Rename, t);
    }
    ::fsync(dirFd.fd);  // the new name on the disk too; the file is complete either way
    return {TFileReplaceResult::None, 0, t.path};
}

QString FileReplaceReason(const TFileReplaceResult &r, const QString &path, qint64 size)
{
    const QFileInfo asked(path);
    const QFileInfo target(r.path.isEmpty() ? asked.absoluteFilePath() : r.path);
    const QString dir = QDir::toNativeSeparators(target.absolutePath());
    // The file by its name where it is the one the user chose; in full where a link led elsewhere.
    const QString file = target.absoluteFilePath() == asked.absoluteFilePath()
                             ? target.fileName()
                             : QDir::toNativeSeparators(target.absoluteFilePath());
    switch (r.failure) {
    case TFileReplaceResult::None:
        return QString();
    case TFileReplaceResult::NoFolder:
        return QStringLiteral("Теки «%1» не існує. Виберіть наявну теку.").arg(dir);
    case TFileReplaceResult::NoPermission:
        return QStringLiteral("Немає дозволу на запис у теку «%1». Виберіть іншу теку, наприклад свою домашню.").arg(dir);
    case TFileReplaceResult::ReadOnlyDisk:
        return QStringLiteral("Диск, на якому лежить тека «%1», відкрито лише для читання, тож виберіть теку на "
                              "іншому диску.")
            .arg(dir);
    case TFileReplaceResult::NoSpace:
        if (size < 0)
            return QStringLiteral("На диску не вистачає місця, тож звільніть місце на диску або виберіть теку на "
                                  "іншому диску.");
        return QStringLiteral("На диску не вистачає місця: файл займає %1 КБ. Звільніть місце на диску або "
                              "виберіть теку на іншому диску.")
            .arg((size + 1023) / 1024);
    case TFileReplaceResult::TargetIsFolder:
        return QStringLiteral("«%1» — це тека, а не файл. Введіть іншу назву файлу.").arg(file);
    case TFileReplaceResult::FileProtected:
        return QStringLiteral("Файл «%1» захищено від запису, тож програма його не замінює: введіть іншу назву "
                              "або зніміть із файлу захист.")
            .arg(file);
    case TFileReplaceResult::FileNotOurs:
        return QStringLiteral("Файл «%1» належить іншому користувачеві, і змінювати його вам не дозволено, тож "
                              "введіть іншу назву файлу.")
            .arg(file);
    case TFileReplaceResult::NameTooLong:
        return QStringLiteral("Назва файлу задовга, тож введіть коротшу.");
    case TFileReplaceResult::WorkingFileLost:
        return QStringLiteral("Поки файл записувався, інша програма видалила його робочу копію з теки «%1», тож "
                              "спробуйте зберегти файл ще раз.")
            .arg(dir);
    case TFileReplaceResult::Other:
        break;
    }
    return QStringLiteral("Під час запису файлу сталася системна помилка (код %1). Спробуйте зберегти файл в іншу теку.")
        .arg(r.error);
}
