// Veltrix — KPI dashboard for small businesses.
#include "networkfolder.h"

#include <QDir>
#include <QFile>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

namespace NetworkFolder {

bool isRemote(const QString &folder)
{
#if defined(Q_OS_WIN)
    const QString root = QDir::toNativeSeparators(QDir(folder).absolutePath()).left(3);
    if (folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//")))
        return true; // a UNC path names a share itself
    return GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16())) == DRIVE_REMOTE;
#elif defined(Q_OS_LINUX)
    struct statfs info
    {
    };
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    constexpr unsigned long Nfs = 0x6969;
    constexpr unsigned long Smb = 0x517B;
    constexpr unsigned long Cifs = 0xFF534D42;
    constexpr unsigned long Smb2 = 0xFE534D42;
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    return type == Nfs || type == Smb || type == Cifs || type == Smb2;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

} // namespace NetworkFolder
