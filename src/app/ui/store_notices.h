#pragma once

#include <QString>

class QWidget;
class UserCubit;

// What the person at the till is told about the store after it opened:
// - its file was replaced under this window (a restore elsewhere, or a copy
//   by hand): nothing more is saved here, the window says so and closes;
// - the page check found damage: a manager is told, when one signs in or is
//   already signed in, with the newest backup to restore.
namespace StoreNotices {
// `users` tells who is signed in; `parent` is where the notices open (the
// window the application shows).
void install(UserCubit* users, QWidget* parent);
void uninstall();

QString damagedTitle(bool arabic);
QString damagedText(bool arabic, const QString& newestBackup);
QString replacedTitle(bool arabic);
}  // namespace StoreNotices
