/*
 * Words the notice for an open day's age, in Arabic or English. The age picks one of three
 * outcomes: no notice, a plain one in hours and minutes, or a stale warning in days and hours.
 */
#include "features/dashboard/state/session_age_banner.h"

std::optional<SessionAgeBanner> SessionAgeBanner::of(std::optional<std::chrono::milliseconds> age, bool arabic) {
    using namespace std::chrono;
    if (!age) return std::nullopt;
    const auto n = [](qint64 value) { return QString::number(value); };
    // duration_cast drops the fraction, so 23 h 59 min counts as 23 hours and stays below the
    // warning.
    const qint64 hours = duration_cast<std::chrono::hours>(*age).count();
    if (hours >= 24) {
        // An age of 50 hours splits into 2 days and 2 hours: "2d 2h".
        const QString days = n(hours / 24);
        const QString rest = n(hours % 24);
        if (arabic) {
            const QString ageText = days + QStringLiteral(" يوم و ") + rest + QStringLiteral(" ساعة");
            return SessionAgeBanner{true, QStringLiteral("اليوم الحالي مفتوح منذ ") + ageText +
                                              QStringLiteral(" — يُنصح بإغلاقه وفتح يوم جديد")};
        }
        const QString ageText = days + QStringLiteral("d ") + rest + QStringLiteral("h");
        return SessionAgeBanner{true, QStringLiteral("Current session has been open for ") + ageText +
                                          QStringLiteral(" — consider closing and opening a new one")};
    }
    const qint64 minutes = duration_cast<std::chrono::minutes>(*age).count();
    // Minutes are whole too: 5 min 59 s still gives no notice. A negative age ends here as well.
    if (minutes <= 5) return std::nullopt;
    // 130 minutes reads "2h 10m"; below one hour the hours part is left out.
    const QString m = n(minutes % 60);
    QString ageText;
    if (arabic)
        ageText = hours == 0 ? QString(m + QStringLiteral(" دقيقة"))
                             : QString(n(hours) + QStringLiteral(" ساعة ") + m + QStringLiteral(" دقيقة"));
    else
        ageText = hours == 0 ? QString(m + QStringLiteral("m"))
                             : QString(n(hours) + QStringLiteral("h ") + m + QStringLiteral("m"));
    if (arabic) return SessionAgeBanner{false, QStringLiteral("أنت الآن تعمل على يومية مفتوحة مسبقاً منذ ") + ageText};
    return SessionAgeBanner{false,
                            QStringLiteral("You are working on a session opened ") + ageText + QStringLiteral(" ago")};
}
