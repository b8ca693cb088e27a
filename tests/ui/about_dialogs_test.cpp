/*
 * Drives the about and support dialogs with real mouse events and checks their texts, toasts and
 * side effects. Each test gets a fresh window, and handlers put in place of the browser and the
 * clipboard record what would have been opened or copied. The star rating lasts longer than a
 * dialog, so it is reset before each test. Dialogs are modal, so a test waits until none is active
 * before it goes on to the next step that needs the screen free.
 */
#include "build_settings.h"
#include "core/locale/localization.h"
#include "core/platform/clipboard.h"
#include "core/platform/url_opener.h"
#include "core/theme/font_loader.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/auth/ui/about/about_dialog.h"
#include "features/auth/ui/about/star_rating_widget.h"
#include "features/auth/ui/about/support_dialog.h"
#include "support/login_test_access.h"

#include <QtTest>

class AboutDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FontLoader::ensureLoaded(); }
    void init();
    void cleanup();
    void ratingThanksAndTheMapPage_data();
    void ratingThanksAndTheMapPage();
    void lastRatingIsKeptForTheRun();
    void aboutShowsIdentityAndOpensTheWebsite();
    void supportCopiesEachDetail();
    void dialogsCloseByButtonOrOutside();

private:
    AboutDialog* openAbout(bool isAr = false);
    // Collects every toast below `window`, hidden ones too, so an empty list means that none was
    // made.
    QStringList toastsOver(QWidget* window) const {
        QStringList out;
        for (MotionToast* t : window->findChildren<MotionToast*>()) out << t->message();
        return out;
    }

    std::unique_ptr<QWidget> m_window;
    QList<QUrl> m_opened;
    QStringList m_copied;
};

// Runs before each data row as well as each plain test, so no row sees the rating, addresses or
// copied texts of the one before.
void AboutDialogsTest::init() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    StarRatingTestAccess::reset();
    m_opened.clear();
    m_copied.clear();
    UrlOpener::setHandler([this](const QUrl& url) {
        m_opened << url;
        return false;  // no browser: nothing to tell the user
    });
    Clipboard::setHandler([this](const QString& text) { m_copied << text; });
    m_window = std::make_unique<QWidget>();
    m_window->resize(1440, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void AboutDialogsTest::cleanup() {
    // Some tests end with dialogs still open, so these go first, while the window they were opened
    // over still exists. topLevelWidgets() returns a list of its own, which deleting a widget does
    // not change.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) delete w;
    m_window.reset();
    // The handlers capture this test object, so they are taken out again after each test.
    UrlOpener::setHandler({});
    Clipboard::setHandler({});
}

AboutDialog* AboutDialogsTest::openAbout(bool isAr) {
    AboutDialog* dialog = AboutDialog::showFor(m_window.get(), isAr);
    bool shown = false;
    // QTRY_VERIFY leaves its function with a bare return when it fails, which a function returning
    // a pointer cannot do. The lambda takes that return instead: `shown` stays false and the
    // caller gets null, which it must check.
    [&] {
        QTRY_VERIFY(dialog->isVisible());
        shown = true;
    }();
    return shown ? dialog : nullptr;
}

// Covers both sides of the limit: 5 stars opens the map page, while 1, 3 and 4 only give thanks.
// Column names must match the QFETCH names below, and QTest reads the plain literals as UTF-8 for
// the QString column.
void AboutDialogsTest::ratingThanksAndTheMapPage_data() {
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("thanks");
    QTest::addColumn<bool>("opensMap");
    QTest::addRow("4 stars") << false << 4 << "Thank you for your feedback! ❤️" << false;
    QTest::addRow("1 star") << false << 1 << "Thank you for your feedback! ❤️" << false;
    QTest::addRow("5 stars") << false << 5 << "Thank you for your 5-star review! 🌟" << true;
    QTest::addRow("5 stars, Arabic") << true << 5 << "شكراً لتقييمك الرائع 5 نجوم! 🌟" << true;
    QTest::addRow("3 stars, Arabic") << true << 3 << "شكراً جزيلاً لتقييمك! ❤️" << false;
}

void AboutDialogsTest::ratingThanksAndTheMapPage() {
    QFETCH(bool, arabic);
    QFETCH(int, stars);
    QFETCH(QString, thanks);
    QFETCH(bool, opensMap);
    // The global language and the dialog's own flag are set together, so texts taken from either
    // one agree.
    Localization::instance().setLanguageCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    AboutDialog* dialog = openAbout(arabic);
    QVERIFY(dialog);
    StarRatingWidget* rating = dialog->rating();
    QCOMPARE(rating->titleText(),
             arabic ? QStringLiteral("قيم تجربتك مع تالورا") : QStringLiteral("Rate Your Experience"));
    QVERIFY(!rating->thanksShown());
    QCOMPARE(rating->shownValue(), 0);
    // starRect() takes the star's number as the user counts it: a click in starRect(4) gives a
    // rating of 4.
    QTest::mouseClick(rating, Qt::LeftButton, {}, rating->starRect(stars).center());
    QCOMPARE(rating->rating(), std::optional<int>(stars));
    QCOMPARE(rating->thanksText(), thanks);
    QVERIFY(rating->thanksShown());
    // Compares the whole list, so a page opened twice fails as surely as one opened for fewer than
    // 5 stars.
    QCOMPARE(m_opened, opensMap ? QList<QUrl>{QUrl(QString::fromUtf8(build_settings::kVendorMapUrl))} : QList<QUrl>{});
    // A failure to open shows nothing.
    QVERIFY(toastsOver(dialog).isEmpty());
}

void AboutDialogsTest::lastRatingIsKeptForTheRun() {
    AboutDialog* dialog = openAbout();
    QVERIFY(dialog);
    StarRatingWidget* rating = dialog->rating();
    // The star under the pointer wins over the chosen rating while it is there.
    StarRatingTestAccess::handleRating(*rating, 2);
    // The events are sent straight to the widget, so the result does not hang on where the real
    // pointer is. With 2 chosen, hovering star 4 shows 4, and leaving brings back 2.
    const QPoint over = rating->starRect(4).center();
    QMouseEvent move(QEvent::MouseMove, over, rating->mapToGlobal(over), Qt::NoButton, {}, {});
    QApplication::sendEvent(rating, &move);
    QCOMPARE(rating->hoveredStar(), std::optional<int>(4));
    QCOMPARE(rating->shownValue(), 4);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rating, &leave);
    QCOMPARE(rating->shownValue(), 2);
    StarRatingTestAccess::handleRating(*rating, 3);
    dialog->done(QDialog::Rejected);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // This dialog has a new rating widget, yet it starts with 3 and its thanks shown: the last
    // choice is kept outside the widget, and the earlier 2 is replaced.
    AboutDialog* again = openAbout();
    QVERIFY(again);
    QCOMPARE(again->rating()->rating(), std::optional<int>(3));
    QCOMPARE(again->rating()->shownValue(), 3);
    QVERIFY(again->rating()->thanksShown());
    again->done(QDialog::Rejected);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // A restart forgets it.
    StarRatingTestAccess::reset();
    AboutDialog* fresh = openAbout();
    QCOMPARE(fresh->rating()->rating(), std::nullopt);
    QCOMPARE(fresh->rating()->shownValue(), 0);
}

void AboutDialogsTest::aboutShowsIdentityAndOpensTheWebsite() {
    AboutDialog* dialog = openAbout();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleText(), QStringLiteral("Tallora POS"));
    QCOMPARE(dialog->subtitleText(), QStringLiteral("About"));
    QVERIFY(dialog->descriptionText().startsWith(QStringLiteral("Tallora POS is a modern, cloud-based Point of Sale")));
    QCOMPARE(dialog->rows(),
             (QList<QPair<QString, QString>>{{QStringLiteral("Version"), QStringLiteral("1.0.0")},
                                             {QStringLiteral("Build Number"), QStringLiteral("1.0.0+1")}}));
    QCOMPARE(dialog->footerText(), QString::fromUtf8(build_settings::kVendorFooter));
    QVERIFY(dialog->card()->width() <= AboutDialog::kMaxWidth);
    QTest::mouseClick(dialog->websiteLink(), Qt::LeftButton, {}, dialog->websiteLink()->rect().center());
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QString::fromUtf8(build_settings::kVendorWebsite))});
    // Following the link must not close the dialog.
    QVERIFY(dialog->isVisible());

    // The language is still English here, so the Arabic texts can come only from the flag. The
    // first dialog stays open below, and cleanup() deletes both.
    AboutDialog* arabic = AboutDialog::showFor(m_window.get(), true);
    QCOMPARE(arabic->subtitleText(), QStringLiteral("حول"));
    QCOMPARE(arabic->rows().first().first, QStringLiteral("الإصدار"));
    QCOMPARE(arabic->closeButton()->label(), QStringLiteral("إغلاق"));
}

void AboutDialogsTest::supportCopiesEachDetail() {
    SupportDialog* dialog = SupportDialog::showFor(m_window.get(), false);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->titleText(), QStringLiteral("Support - Contact Us"));
    QVERIFY(dialog->addressText().startsWith(QStringLiteral("📍 ")));
    const auto links = dialog->phoneCopyLinks();
    QCOMPARE(links.size(), 3);
    // Uses the middle of the three numbers, so a link paired with the wrong number would show up
    // in the copied text.
    QCOMPARE(links[1].first, QString::fromUtf8(build_settings::kVendorPhone2));
    QTest::mouseClick(links[1].second, Qt::LeftButton, {}, links[1].second->rect().center());
    QCOMPARE(m_copied, QStringList{links[1].first});
    QCOMPARE(toastsOver(dialog),
             QStringList{QStringLiteral("Phone number (") + links[1].first + QStringLiteral(") copied")});

    QTest::mouseClick(dialog->emailCopyButton(), Qt::LeftButton, {}, dialog->emailCopyButton()->rect().center());
    QCOMPARE(m_copied.last(), QString::fromUtf8(build_settings::kSupportEmail));
    // The toast for the phone number may still be there, so this looks for the new message among
    // them rather than comparing the whole list.
    QVERIFY(toastsOver(dialog).contains(QStringLiteral("Email copied to clipboard")));
    QCOMPARE(dialog->emailCopyButton()->toolTip(), QStringLiteral("Copy"));

    SupportDialog* arabic = SupportDialog::showFor(m_window.get(), true);
    QTRY_VERIFY(arabic->isVisible());
    const auto arabicLinks = arabic->phoneCopyLinks();
    QTest::mouseClick(arabicLinks[0].second, Qt::LeftButton, {}, arabicLinks[0].second->rect().center());
    QVERIFY(
        toastsOver(arabic).contains(QStringLiteral("تم نسخ رقم الهاتف (") + arabicLinks[0].first + QLatin1Char(')')));
}

void AboutDialogsTest::dialogsCloseByButtonOrOutside() {
    AboutDialog* about = openAbout();
    QCOMPARE(about->veil()->accessibleName(), QStringLiteral("Close"));
    // Clicks near the veil's corner, to land outside the card.
    QTest::mouseClick(about->veil(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!QApplication::activeModalWidget());

    SupportDialog* support = SupportDialog::showFor(m_window.get(), false);
    QTRY_VERIFY(support->isVisible());
    QVERIFY(support->card()->width() <= SupportDialog::kMaxWidth);
    QTest::mouseClick(support->closeButton(), Qt::LeftButton, {}, support->closeButton()->rect().center());
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AboutDialogsTest)
#include "about_dialogs_test.moc"
