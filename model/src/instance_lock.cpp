#include "model/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QLockFile>

namespace {

// A folder the user owns and nobody else can write to.
bool OwnedAndClosed(const QString& dir, mode_t forbidden)
{
    if (!dir.startsWith(QLatin1Char('/'))) return false;
    struct stat st {};
    QByteArray native = QFile::encodeName(dir);
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & forbidden) == 0;
}

}  // namespace

InstanceLock::InstanceLock(const QString& folder)
{
    if (!folder.isEmpty()) {
        path_ = folder + QLatin1Char('/') + QString::fromLatin1(kInstanceLockName) +
                QStringLiteral(".lock");
    }
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire()
{
    if (held()) return true;
    if (path_.isEmpty()) return true;  // nowhere to lock: run unguarded
    auto lock = std::make_unique<QLockFile>(path_);
    // Held for the whole run, so never stale by age; a holder that is gone (its process
    // id no longer runs this program) makes the lock stale at once.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

bool InstanceLock::held() const
{
    return lock_ && lock_->isLocked();
}

void InstanceLock::release()
{
    if (lock_) lock_->unlock();
    lock_.reset();
}

QString InstanceLockFolder(const PathEnvironment& env)
{
    // The runtime folder must be the user's alone (0700 by the XDG rules).
    if (OwnedAndClosed(env.xdgRuntimeDir, 0077)) return env.xdgRuntimeDir;
    QString cache = env.cacheDir();
    if (!cache.isEmpty() && MakePrivateDir(cache) && OwnedAndClosed(cache, 0022)) return cache;
    return {};
}
