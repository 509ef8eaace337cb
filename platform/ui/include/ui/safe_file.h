// Whole-file writes that never leave half a file and never replace what is not
// a plain file. Use with QSaveFile (a temporary file renamed over the target):
//
//   if (!ui::IsReplaceableFile(path)) fail;
//   QSaveFile out(path);
//   ... out.write(...) ...
//   if (!ui::CommitSaveFile(out)) fail;
#pragma once

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace ui {

// A target that does not exist yet, or a regular file (links followed). Devices,
// FIFOs and folders are refused: renaming over them would replace them.
inline bool IsReplaceableFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

// Flushes before committing: QSaveFile's commit does not report a failed final
// flush, and a small file is written only then (a full disk would go unnoticed).
inline bool CommitSaveFile(QSaveFile& file)
{
    if (!file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

}  // namespace ui
