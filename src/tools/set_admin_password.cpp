// Install step: sets the initial administrator password of this installation.
//
//   tallora-set-admin-password [--config FILE]
//
// Reads the password from standard input (twice, without echo, on a
// terminal; one line when piped) and writes only its salted key to the
// application's config file. The password is never shown, logged or stored.

#include "core/auth/install_settings.h"
#include "core/auth/password_policy.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Restores the terminal's echo however the program leaves the scope.
class EchoOff {
public:
    EchoOff() {
        if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (m_active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

bool readLine(const char* prompt, bool interactive, QString& out) {
    if (interactive) std::fprintf(stderr, "%s", prompt);
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (interactive) std::fprintf(stderr, "\n");
    out = QString::fromStdString(line);
    // Overwrite our copy; the QString copy goes when the program ends.
    line.assign(line.size(), '\0');
    return got;
}

int usage() {
    std::fprintf(stderr, "usage: tallora-set-admin-password [--config FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The same names as the application, so the default config file is the one it reads.
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
    QCoreApplication app(argc, argv);

    QString configFile = InstallSettings::defaultFilePath();
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config") && i + 1 < args.size()) {
            configFile = args[++i];
        } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            usage();
            return 0;
        } else {
            return usage();
        }
    }

    const bool interactive = isatty(STDIN_FILENO);
    QString password;
    QString confirmation;
    {
        EchoOff echoOff;
        if (!readLine("New administrator password: ", interactive, password)) {
            std::fprintf(stderr, "No password given; nothing was changed.\n");
            return 1;
        }
        if (interactive && !readLine("Repeat the password: ", interactive, confirmation)) {
            std::fprintf(stderr, "No confirmation given; nothing was changed.\n");
            return 1;
        }
    }
    if (interactive && password != confirmation) {
        std::fprintf(stderr, "The passwords do not match; nothing was changed.\n");
        return 1;
    }
    if (!PasswordPolicy::isAcceptable(password)) {
        std::fprintf(stderr, "%s; nothing was changed.\n", qPrintable(PasswordPolicy::tooShortText(false)));
        return 1;
    }

    const QString error = InstallSettings(configFile).setAdminPassword(password);
    password.fill(QLatin1Char('\0'));
    confirmation.fill(QLatin1Char('\0'));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "The initial administrator password is set in %s\n", qPrintable(configFile));
    return 0;
}
