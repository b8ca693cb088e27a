// Every page of the main window, the setup wizard, the day history pushed
// from analytics with its report tab and the note form, opened at the till's
// smallest screen and at a common laptop's, in Arabic and in English. A page
// fails when a control a user must reach lies outside the window (and no
// scrolling brings it in), is squeezed below its own size, sits on another
// control, or when a label's text is cut without an ellipsis and a tooltip.
// With TALLORA_SCREENSHOT_DIR set, each page is also saved as a picture.

#include "app/ui/app_language.h"
#include "app/ui/app_pages.h"
#include "app/ui/app_screens.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/prompt.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/arp_widgets.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/sessions/ui/session_history_screen.h"
#include "shell_environment.h"
#include "support/app_services_access.h"
#include "support/login_test_access.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextLayout>
#include <QtTest>

namespace {

bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

bool isControl(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || isField(w); }

// Parts of a composite control (a field's clear button, a combo's editor, a
// tab bar's scroll arrows, a calendar's cells) belong to that control.
bool insideComposite(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isField(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
            qobject_cast<const QScrollBar*>(p))
            return true;
    return false;
}

QString nameOf(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char('#') + w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        name += QStringLiteral(" \"") + label->text().left(40) + QLatin1Char('"');
    else if (!w->accessibleName().isEmpty()) name += QStringLiteral(" \"") + w->accessibleName() + QLatin1Char('"');
    return name;
}

// Where `w` can be seen in `window`'s coordinates once every scroll area
// above it has been scrolled to it; empty with `why` set when some of it
// can never be seen.
QRect reachableRect(const QWidget* w, const QWidget* window, QString* why) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect box(p->mapTo(window, QPoint(0, 0)), p->size());
        const auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (area && area->viewport() == p) {
            // The area's content can be scrolled as far as its bars reach:
            // a direction without a bar shows only what the viewport shows.
            const QScrollBar* across = area->horizontalScrollBar();
            const QScrollBar* down = area->verticalScrollBar();
            const bool canAcross = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && across->maximum() > 0;
            const bool canDown = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && down->maximum() > 0;
            QRect content = box;
            if (const auto* scroll = qobject_cast<const QScrollArea*>(area); scroll && scroll->widget())
                content = QRect(scroll->widget()->mapTo(window, QPoint(0, 0)), scroll->widget()->size());
            else
                content = box.adjusted(-across->value(), -down->value(), across->maximum() - across->value(),
                                       down->maximum() - down->value());
            QRect reach = box;
            if (canAcross) reach.setLeft(content.left()), reach.setRight(content.right());
            if (canDown) reach.setTop(content.top()), reach.setBottom(content.bottom());
            if (!reach.contains(r)) {
                *why = QStringLiteral("cut by %1, which cannot scroll to it").arg(nameOf(area));
                return {};
            }
            // Once scrolled to, it shows inside the viewport.
            r = QRect(box.topLeft(), r.size().boundedTo(box.size()));
            continue;
        }
        if (!box.contains(r)) {
            *why = p == window
                       ? QStringLiteral("outside the window")
                       : QStringLiteral("cut by %1 (%2 in %3)")
                             .arg(nameOf(p))
                             .arg(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()))
                             .arg(QStringLiteral("%1,%2 %3x%4")
                                      .arg(box.x())
                                      .arg(box.y())
                                      .arg(box.width())
                                      .arg(box.height()));
            return {};
        }
        if (p == window) break;
    }
    return r;
}

// The part of `w` on show now, in `window`'s coordinates.
QRect shownRect(const QWidget* w, const QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && r.isValid(); p = p->parentWidget()) {
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (p == window) break;
    }
    return r;
}

// The size a label's text needs as the label's own font lays it out, with
// whatever fallback font its script takes (Arabic glyphs reach higher and
// lower than Latin ones).
QSizeF naturalTextSize(const QLabel* label, qreal wrapWidth) {
    QSizeF size;
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        qreal width = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (wrapWidth > 0) line.setLineWidth(wrapWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        size.setWidth(std::max(size.width(), width));
        size.rheight() += height;
    }
    return size;
}

QString labelFault(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    const QRect box =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool elided = label->text().contains(QChar(0x2026));
    if (elided && label->toolTip().isEmpty()) return QStringLiteral("shortened without a tooltip");
    const QSizeF need = naturalTextSize(label, label->wordWrap() ? box.width() : 0);
    if (!label->wordWrap() && need.width() > box.width() + 1.5)
        return QStringLiteral("text needs %1 px, has %2").arg(qCeil(need.width())).arg(box.width());
    if (need.height() > box.height() + 1.5)
        return QStringLiteral("text needs %1 px high, has %2").arg(qCeil(need.height())).arg(box.height());
    return {};
}

// The offences of what `window` shows now, one line each.
QStringList faults(QWidget* window) {
    QStringList found;
    QList<QPair<QWidget*, QRect>> placed;
    const auto all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || w->isWindow() || insideComposite(w, window)) continue;
        QString why;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (const QString fault = labelFault(label); !fault.isEmpty())
                found << nameOf(w) + QStringLiteral(": ") + fault;
            // A text under a control is covered by it.
            if (!label->text().isEmpty() && !reachableRect(w, window, &why).isEmpty())
                placed.append({w, shownRect(w, window)});
            continue;
        }
        if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i)) continue;
                if (!tabs->rect().contains(tabs->tabRect(i)) && !tabs->usesScrollButtons())
                    found << nameOf(w) + QStringLiteral(" tab \"") + tabs->tabText(i) + QStringLiteral("\": cut");
            }
            if (reachableRect(w, window, &why).isEmpty()) found << nameOf(w) + QStringLiteral(": ") + why;
            continue;
        }
        if (!isControl(w)) continue;
        const QRect r = reachableRect(w, window, &why);
        if (r.isEmpty()) {
            found << nameOf(w) + QStringLiteral(": ") + why;
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // A label drawn shorter than it is must say the rest in a tooltip.
            // Only a button that tells its label can be judged: a painted
            // label without text() has a preferred width, not a need.
            const auto* kit = qobject_cast<const GradientIconButton*>(button);
            const bool told = kit ? !kit->label().isEmpty() : !button->text().isEmpty();
            const QSize wanted = button->sizeHint();
            if (told && wanted.isValid() && button->width() + 1 < wanted.width() && button->toolTip().isEmpty())
                found << nameOf(w) + QStringLiteral(": label cut to %1 of %2 px without a tooltip")
                                         .arg(button->width())
                                         .arg(wanted.width());
            const QSize least = button->minimumSizeHint();
            if (least.isValid() && (button->width() + 1 < least.width() || button->height() + 1 < least.height()))
                found << nameOf(w) + QStringLiteral(": squeezed to %1x%2 of %3x%4")
                                         .arg(button->width())
                                         .arg(button->height())
                                         .arg(least.width())
                                         .arg(least.height());
        }
        // The kit's buttons keep room for their shadow around the pill they draw.
        QRect drawn = shownRect(w, window);
        if (const auto* kit = qobject_cast<const GradientIconButton*>(w))
            drawn &= kit->pillRect().toAlignedRect().translated(w->mapTo(window, QPoint(0, 0)));
        placed.append({w, drawn});
    }
    for (qsizetype i = 0; i < placed.size(); ++i) {
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            QWidget* a = placed[i].first;
            QWidget* b = placed[j].first;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (!isControl(a) && !isControl(b)) continue;
            const QRect both = placed[i].second.intersected(placed[j].second);
            if (both.width() > 2 && both.height() > 2) found << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(b);
        }
    }
    return found;
}

}  // namespace

class PageFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void everyPageFits_data();
    void everyPageFits();

private:
    // Waits until nothing on show moves any more, then checks it.
    void check(const QString& page);
    void seed();

    std::unique_ptr<ShellEnvironment> m_env;
    std::unique_ptr<QStackedWidget> m_host;
    QString m_case;
    QStringList m_faults;
};

void PageFitTest::init() {
    m_env = std::make_unique<ShellEnvironment>();
    AppLanguage::follow();
    registerAppPages(appServices());
    m_host = std::make_unique<QStackedWidget>();
    AppNavigator::instance().setHost(m_host.get());
    m_faults.clear();
}

void PageFitTest::cleanup() {
    m_host.reset();
    m_env.reset();
}

// A day's worth of work: products with long and short names, a closed day
// with sales and a refund, an open day with a sale.
void PageFitTest::seed() {
    SqliteConnection& db = globalSqliteManager().database();
    const QString created = QStringLiteral("2026-12-01T09:00:00.000");
    const struct {
        const char* code;
        QString name;
        double price;
        int stock;
    } products[] = {
        {"6281000000017", QStringLiteral("شاي كرك بالزعفران والهيل الطازج"), 7.5, 40},
        {"6281000000024", QStringLiteral("Chocolate Cake"), 14.0, 3},
        {"6281000000031", QStringLiteral("قهوة عربية"), 9.0, 0},
    };
    for (const auto& p : products)
        db.execute(
            QStringLiteral("INSERT INTO products (id, name, barcode, price, wholesale_price, stock, min_stock, "
                           "created_at) VALUES (?, ?, ?, ?, ?, ?, 5, ?)"),
            {QString::fromLatin1(p.code), p.name, QString::fromLatin1(p.code), p.price, p.price / 2, p.stock, created});
    const QString closedDay = QStringLiteral("1796112000000");
    db.execute(QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, is_open) "
                              "VALUES (?, ?, ?, ?, ?, 0)"),
               {closedDay, QStringLiteral("2026-12-14T08:00:00.000"), QStringLiteral("2026-12-14T22:30:00.000"),
                QStringLiteral("مدير النظام"), QStringLiteral("مدير النظام")});
    auto sale = [&](const QString& id, const QString& at, double total, bool refund, const QString& day) {
        db.execute(QStringLiteral("INSERT INTO sales (id, total, items_count, created_at, cashier_name, user_id, "
                                  "shift_id, is_refund, payment_method) VALUES (?, ?, 2, ?, ?, ?, ?, ?, ?)"),
                   {id, total, at, QStringLiteral("مدير النظام"), QStringLiteral("admin"),
                    day.isEmpty() ? QVariant() : QVariant(day), refund ? 1 : 0,
                    refund ? QStringLiteral("cash") : QStringLiteral("card")});
        db.execute(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, "
                           "quantity, price, subtotal, wholesale_price) VALUES (?, ?, ?, ?, ?, 2, 7.5, 15, 3.75)"),
            {QString(id + QStringLiteral("-1")), id, QStringLiteral("6281000000017"), QStringLiteral("6281000000017"),
             products[0].name});
    };
    sale(QStringLiteral("SINV-261200001"), QStringLiteral("2026-12-14T12:02:00.000"), 15, false, closedDay);
    sale(QStringLiteral("SINV-261200002"), QStringLiteral("2026-12-14T13:15:00.000"), 29, false, closedDay);
    sale(QStringLiteral("CN261200001"), QStringLiteral("2026-12-14T15:40:00.000"), 7.5, true, closedDay);
    sale(QStringLiteral("SINV-261200003"), QStringLiteral("2026-12-15T12:07:00.000"), 14, false, QString());
}

void PageFitTest::check(const QString& page) {
    // Settled: two looks 100 ms apart find the same places and sizes.
    auto snapshot = [this] {
        QStringList places;
        for (const QWidget* w : m_host->findChildren<QWidget*>())
            if (w->isVisible())
                places << QStringLiteral("%1 %2,%3 %4x%5")
                              .arg(nameOf(w))
                              .arg(w->mapTo(m_host.get(), QPoint(0, 0)).x())
                              .arg(w->mapTo(m_host.get(), QPoint(0, 0)).y())
                              .arg(w->width())
                              .arg(w->height());
        return places;
    };
    QStringList last;
    int same = 0;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QStringList now = snapshot();
                                 same = now == last ? same + 1 : 0;
                                 last = now;
                                 return same >= 3;
                             }()),
                             8000);
    const QString name = m_case + QLatin1Char(' ') + page;
    if (const QString dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        QString file = name;
        file.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
        m_host->grab().save(QDir(dir).filePath(file + QStringLiteral(".png")));
    }
    for (const QString& fault : faults(m_host.get())) m_faults << name + QStringLiteral(": ") + fault;
}

void PageFitTest::everyPageFits_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char* language : {"ar", "en"})
        for (const QSize size : {QSize(1024, 768), QSize(1440, 900)})
            QTest::addRow("%s %dx%d", language, size.width(), size.height()) << QString::fromLatin1(language) << size;
}

void PageFitTest::everyPageFits() {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    m_case = QString::fromLatin1(QTest::currentDataTag());
    PromptScript prompts;
    seed();
    ShellEnvironment::setLanguage(language);
    // Full screen: the window is this size whatever the page asks for.
    m_host->setFixedSize(size);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));

    // The first run's wizard, each of its steps.
    auto* wizard = new SetupWizardScreen(makeFirstRunSetup(appServices()));
    AppNavigator::instance().push(wizard);
    check(QStringLiteral("wizard 1"));
    wizard->storeNameField()->input()->setText(QStringLiteral("Corner Cafe"));
    SetupWizardTestAccess::next(*wizard);
    check(QStringLiteral("wizard 2"));
    SetupWizardTestAccess::next(*wizard);
    QCOMPARE(wizard->step(), 2);
    check(QStringLiteral("wizard 3"));

    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("مدير النظام"));
    DashboardScreen* dashboard = makeDashboardScreen(appServices());
    AppNavigator::instance().replaceAll(dashboard);
    // Sales last: choosing it folds the side bar away for the rest.
    QStringList ids;
    for (const SidebarItem& item : dashboard->sidebar()->items()) ids << item.id;
    ids.removeOne(QStringLiteral("sales"));
    ids << QStringLiteral("sales");
    for (const QString& id : ids) {
        const QList<SidebarItem>& items = dashboard->sidebar()->items();
        const auto at =
            std::find_if(items.begin(), items.end(), [&](const SidebarItem& item) { return item.id == id; });
        dashboard->sidebar()->select(static_cast<int>(at - items.begin()));
        QTRY_COMPARE(dashboard->selectedId(), id);
        check(id);
        if (id == QStringLiteral("invoices")) {
            auto* invoices = qobject_cast<InvoiceScreen*>(dashboard->currentPage());
            QVERIFY(invoices);
            // The note form the invoices page opens.
            invoices->issueNoteButton()->click();
            QTRY_VERIFY(AppNavigator::instance().depth() == 2);
            check(QStringLiteral("note form"));
            AppNavigator::instance().pop();
            QTRY_COMPARE(AppNavigator::instance().current(), static_cast<QWidget*>(dashboard));
        }
        if (id == QStringLiteral("reports")) {
            auto* analytics = qobject_cast<ArpScreen*>(dashboard->currentPage());
            QVERIFY(analytics);
            analytics->historyButton()->click();
            auto* history = qobject_cast<SessionHistoryScreen*>(AppNavigator::instance().current());
            QVERIFY(history);
            check(QStringLiteral("history"));
            // The closed day and its report tab.
            QTRY_VERIFY(history->dayList()->model()->rowCount() > 0);
            history->cubit().selectSession(history->cubit().state().filteredSessions.constLast(), true);
            history->tabs()->setCurrentIndex(1);
            QTRY_COMPARE(history->reportPage(), QStringLiteral("report"));
            check(QStringLiteral("history report"));
            history->backAction()->click();
            QTRY_COMPARE(AppNavigator::instance().current(), static_cast<QWidget*>(dashboard));
        }
    }
    if (!m_faults.isEmpty()) QFAIL(qPrintable(QStringLiteral("\n") + m_faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(PageFitTest)
#include "page_fit_test.moc"
