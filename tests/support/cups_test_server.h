/*
 * Sets up a private print system in steps: start() writes the configuration into a temporary
 * folder, installs a shell script as a backend, runs cupsd and adds a queue through lpadmin. A job
 * sent to socket() then ends up as files in outFolder(), where the test can wait for them with
 * waitFor(). Each step of start() that fails returns its reason at once. stop() ends the scheduler
 * and removes the script, and may be called after a start that got only part of the way.
 */
#pragma once

// A CUPS scheduler a test starts for itself, with one queue that keeps what
// it is sent. It needs root (CUPS runs our backend as root) and cupsd.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <functional>

#include <unistd.h>

namespace cups_test {

// The configuration below does not move this folder, so the script has to be installed here,
// outside the temporary folder.
inline constexpr auto kBackendFolder = "/usr/lib/cups/backend";

// Returns an empty text on success, else the reason, the same convention as start(). Comparing
// sizes catches a short write as well as a failed one.
inline QString write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

// Looks once more after the time is up, so something that became ready during the last sleep still
// counts. It blocks the thread and runs no event loop.
inline bool waitFor(const std::function<bool()>& ready, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (ready()) return true;
        QThread::msleep(50);
    }
    return ready();
}

// A CUPS scheduler of the test's own: its configuration, spool and socket
// in a temporary folder, one queue whose backend (our script, run as root)
// copies each job's file into a folder and records the job title and the
// options it was sent with.
class CupsServer {
public:
    ~CupsServer() { stop(); }

    // An empty text when the server runs; otherwise why it cannot.
    QString start() {
        if (::geteuid() != 0) return QStringLiteral("needs root to install a CUPS backend");
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/local/sbin"});
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || m_lpadmin.isEmpty()) return QStringLiteral("cupsd or lpadmin is not installed");
        if (!QFileInfo(QString::fromLatin1(kBackendFolder)).isDir()) return QStringLiteral("no CUPS backend folder");
        if (!m_dir.isValid()) return QStringLiteral("no temporary folder");

        const QString root = m_dir.path();
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // Opens the folder to 0755. QTemporaryDir makes it for its owner alone, and parts of CUPS
        // run under another account.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        m_socket = root + QStringLiteral("/cups.sock");
        QString error = write(root + QStringLiteral("/etc/cupsd.conf"),
                              "Listen " + m_socket.toUtf8() +
                                  "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // Moves each working folder and log under the temporary one, apart from those of a
        // scheduler already on the machine. FileDevice No rules out file: queues, so the jobs go
        // through the script.
        const QByteArray r = root.toUtf8();
        if (error.isEmpty())
            error = write(root + QStringLiteral("/etc/cups-files.conf"),
                          "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nCacheDir " + r + "/cache\nStateDir " +
                              r + "/state\nTempDir " + r + "/spool/tmp\nErrorLog " + r + "/log/error_log\nAccessLog " +
                              r + "/log/access_log\nPageLog " + r + "/log/page_log\nSystemGroup root\nFileDevice No\n");
        if (!error.isEmpty()) return error;

        // Twelve hex digits of a fresh UUID keep the name from clashing with another run's backend
        // in the shared folder.
        m_backendName = QStringLiteral("tallora-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        m_backend = QString::fromLatin1(kBackendFolder) + QLatin1Char('/') + m_backendName;
        // CUPS calls a backend without arguments to list devices, and the script then just exits.
        // For a job it cuts DEVICE_URI after the first colon to get the folder, and takes the data
        // from the file in $6 or else from standard input. The rename comes last, so once job.pdf
        // exists it is whole and title.txt and options.txt are already written.
        error = write(m_backend,
                      "#!/bin/sh\n"
                      "[ $# -eq 0 ] && exit 0\n"
                      "out=\"${DEVICE_URI#*:}\"\n"
                      "if [ -n \"$6\" ]; then cp \"$6\" \"$out/job.part\"; else cat > \"$out/job.part\"; fi\n"
                      "printf '%s' \"$3\" > \"$out/title.txt\"\n"
                      "printf '%s' \"$5\" > \"$out/options.txt\"\n"
                      "mv \"$out/job.part\" \"$out/job.pdf\"\n");
        if (!error.isEmpty()) return error;
        // 0700: CUPS runs a backend that only root may read as root.
        QFile::setPermissions(m_backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // -f keeps cupsd in the foreground, as a child that m_cupsd can watch and end; it would
        // otherwise detach itself.
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                              QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000)) return QStringLiteral("cupsd did not start");
        // The wait ends early when cupsd dies, so the state is checked again to tell that from a
        // socket that appeared.
        if (!waitFor([this] { return QFileInfo::exists(m_socket) || m_cupsd.state() == QProcess::NotRunning; },
                     10000) ||
            m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd stopped: ") + QString::fromUtf8(m_cupsd.readAllStandardError());

        QProcess lpadmin;
        // -E has to follow -p: there it enables the queue and lets it accept jobs, while before it
        // the same flag asks for encryption. The device is the script's name, a colon and the
        // output folder, which the script takes apart again.
        lpadmin.start(m_lpadmin,
                      {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), QStringLiteral("TalloraTest"),
                       QStringLiteral("-E"), QStringLiteral("-v"), m_backendName + QLatin1Char(':') + outFolder()});
        if (!lpadmin.waitForFinished(15000) || lpadmin.exitCode() != 0)
            return QStringLiteral("lpadmin failed: ") + QString::fromUtf8(lpadmin.readAllStandardError());
        return {};
    }

    // Asks cupsd to end and kills it only after five seconds.
    void stop() {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(2000);
            }
        }
        if (!m_backend.isEmpty()) QFile::remove(m_backend);
        // Cleared so that a second call, such as the destructor's after an explicit stop(), has
        // nothing left to remove.
        m_backend.clear();
    }

    QString socket() const { return m_socket; }
    QString outFolder() const { return m_dir.path() + QStringLiteral("/out"); }

private:
    // Declared first and so destroyed last, after the process that works in it.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_lpadmin;
    QString m_socket;
    QString m_backendName;
    // Full path of the installed script; empty while there is none to remove.
    QString m_backend;
};

}  // namespace cups_test
