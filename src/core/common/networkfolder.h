// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QString>

#include <functional>

// Whether a folder lies on a network file system (NFS, SMB/CIFS, or a remote drive on
// Windows), where file locking is not to be trusted and a shared SQLite file can be damaged.
namespace NetworkFolder {

// Asks the file system; a folder that cannot be asked counts as local.
bool isRemote(const QString &folder);

// The question as a collaborator, so that a test can give the answer.
using Probe = std::function<bool(const QString &folder)>;

} // namespace NetworkFolder
