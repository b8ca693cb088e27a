#pragma once

#include "core/error/failure.h"

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all: an existing file is never left half
// replaced, and a half-written document is never left behind.
Result<void> writeWholeFile(const QString& path, const QByteArray& bytes);
