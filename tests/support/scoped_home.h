#pragma once

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// Points the home folder, and with it the test-mode application-support
// directory, at a temporary folder for the life of the object, so code that
// resolves its own paths (the data root, the checkpoints) works on a clean
// folder of its own even when test processes run side by side.
class ScopedHome {
public:
    ScopedHome() : m_hadHome(qEnvironmentVariableIsSet("HOME")), m_oldHome(qgetenv("HOME")) {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
    }
    ~ScopedHome() {
        if (m_hadHome) qputenv("HOME", m_oldHome);
        else qunsetenv("HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    QString path() const { return m_dir.path(); }
    static QString supportDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

private:
    QTemporaryDir m_dir;
    bool m_hadHome;
    QByteArray m_oldHome;
};
