#include "documents/filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kWorkPrefix = QStringLiteral(".tersa-");
const QString kWorkSuffix = QStringLiteral(".part");

TFileReplaceResult::Failure classify(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TFileReplaceResult::NoFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return TFileReplaceResult::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TFileReplaceResult::NoSpace;
    case EISDIR:
        return TFileReplaceResult::TargetIsFolder;
    default:
        return TFileReplaceResult::Other;
    }
}

TFileReplaceResult failed(int error) { return {classify(error), error}; }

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

QByteArray workingName()
{
    return (kWorkPrefix + QString::number(QRandomGenerator::global()->generate64(), 36) + kWorkSuffix).toLocal8Bit();
}

// Leftovers of a replacement that was stopped between naming its file and moving it into place.
void removeLeftovers(const QString &dir)
{
    const QStringList names = QDir(dir).entryList({kWorkPrefix + u'*' + kWorkSuffix},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (IsReplaceWorkingFile(name))
            QFile::remove(QDir(dir).filePath(name));
}

}  // namespace

bool IsReplaceWorkingFile(const QString &fileName)
{
    return fileName.startsWith(kWorkPrefix) && fileName.endsWith(kWorkSuffix);
}

TFileReplaceResult ReplaceFileContents(const QString &path, const QByteArray &bytes, const TFileReplaceWatch &watch)
{
    const QFileInfo target(path);
    const QString dir = target.absolutePath();
    const QByteArray dirName = QFile::encodeName(dir);
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    if (!QFileInfo(dir).isDir())
        return {TFileReplaceResult::NoFolder, ENOENT};
    if (target.isDir())
        return {TFileReplaceResult::TargetIsFolder, EISDIR};

    Fd dirFd(::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.fd < 0)
        return failed(errno);
    removeLeftovers(dir);

    // An older file's permissions go to the new one, as a rewrite in place would keep them.
    struct stat old {};
    const bool hadOld = ::stat(targetName.constData(), &old) == 0;
    const mode_t mode = hadOld ? (old.st_mode & 07777) : 0666;

    // Unnamed until complete where the file system allows it; a hidden working name otherwise.
    QByteArray named;
    Fd file(::openat(dirFd.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file.fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return failed(errno);
        for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
            named = workingName();
            file.fd = ::openat(dirFd.fd, named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (file.fd < 0 && errno != EEXIST)
                return failed(errno);
        }
        if (file.fd < 0)
            return failed(EEXIST);
    }
    auto dropNamed = [&] {
        if (!named.isEmpty())
            ::unlinkat(dirFd.fd, named.constData(), 0);
    };
    if (hadOld)
        ::fchmod(file.fd, mode);  // the umask may have taken bits away
    // Every byte on the disk before the file can take the older one's place: a full disk shows
    // here (a write, or the flush of what the system held back), not in a cut-off document.
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
        const int error = errno;
        dropNamed();
        return failed(error);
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
                return failed(error);
        }
        if (named.isEmpty())
            return failed(EEXIST);
    }
    if (watch)
        watch(TFileReplaceStep::Named);
    if (file.release() != 0) {
        const int error = errno;
        dropNamed();
        return failed(error);
    }
    if (::renameat(dirFd.fd, named.constData(), AT_FDCWD, targetName.constData()) != 0) {
        const int error = errno;
        dropNamed();
        return failed(error);
    }
    ::fsync(dirFd.fd);  // the new name on the disk too; the file is complete either way
    return {};
}

QString FileReplaceReason(const TFileReplaceResult &r, const QString &path, qint64 size)
{
    const QFileInfo target(path);
    const QString dir = QDir::toNativeSeparators(target.absolutePath());
    switch (r.failure) {
    case TFileReplaceResult::None:
        return QString();
    case TFileReplaceResult::NoFolder:
        return QStringLiteral("Теки «%1» не існує. Виберіть наявну теку.").arg(dir);
    case TFileReplaceResult::NoPermission:
        return QStringLiteral("Немає дозволу на запис у теку «%1». Виберіть іншу теку, наприклад свою домашню.").arg(dir);
    case TFileReplaceResult::NoSpace:
        return QStringLiteral("На диску не вистачає місця: файл займає %1 КБ. Звільніть місце на диску або "
                              "виберіть теку на іншому диску.")
            .arg((size + 1023) / 1024);
    case TFileReplaceResult::TargetIsFolder:
        return QStringLiteral("«%1» — це тека, а не файл. Введіть іншу назву файлу.").arg(target.fileName());
    case TFileReplaceResult::Other:
        break;
    }
    return QStringLiteral("Під час запису файлу сталася системна помилка (код %1). Спробуйте зберегти файл в іншу теку.")
        .arg(r.error);
}
