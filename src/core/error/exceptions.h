#pragma once

#include <QString>

#include <stdexcept>

// An error of the file system (a copy, a folder, a file that cannot be read
// or written), as opposed to a storage or logic error.
class FileSystemException : public std::runtime_error {
public:
    explicit FileSystemException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

inline QString exceptionText(const std::exception& e) { return QString::fromUtf8(e.what()); }
