// Writing a whole file the user named (an exported chart or point list) without harm to what is
// there: a regular file (or a new one) is replaced only when the new one is complete; a FIFO or
// a device (/dev/stdout, by its name or through a link) is written into, every write checked,
// and never replaced by a regular file.
#pragma once

#include <QByteArray>
#include <QString>

/// Writes `bytes` to `path`. On failure returns false with `error` set to the system's reason
/// (a FIFO nobody reads: "No such device or address", at once instead of waiting).
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString& error);
