/*
 * Lists the debit and credit notes as cards, or shows a loading view or an empty message in their
 * place. setState() keeps a copy of the state and rebuild() makes the cards from it, so a change
 * of language can redraw them without asking for the notes again. Each card's print button passes
 * its note to the callback given at construction.
 */
#include "features/invoice/ui/notes_tab.h"

#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_icon.h"
#include "core/utils/money.h"
#include "features/invoice/ui/invoice_list_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

bool uiIsArabic() { return Localization::instance().isAr(); }

// The theme styles a label by its name.
QLabel* namedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

NotesTab::NotesTab(std::function<void(const DebitCreditNote&)> onPrint, QWidget* parent)
    : QWidget(parent), m_onPrint(std::move(onPrint)) {
    setObjectName(QStringLiteral("notesTab"));
    m_stack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_loading = makeListLoadingView(m_stack);

    // Holds both languages at once, so a change of language has nothing to do here.
    m_emptyText =
        namedLabel(QStringLiteral("No Debit or Credit Notes issued yet.\nلم يتم إصدار إشعارات مدينة أو دائنة بعد."),
                   QStringLiteral("notesEmptyText"), m_stack);
    m_emptyText->setAlignment(Qt::AlignCenter);

    auto* scroll = new QScrollArea(m_stack);
    // Lets the list's host follow the width of the scroll area, so the cards fill the row.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // By the theme's rule: a sheet of its own was parsed again for each tab made.
    StyleRole::set(scroll, "clear");
    // Made without a parent; setWidget() below gives it to the scroll area, which then owns it.
    m_listHost = new QWidget;
    m_listHost->setObjectName(QStringLiteral("notesList"));
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    scroll->setWidget(m_listHost);

    // The order fixes the indexes: loading 0, empty 1, list 2. rebuild() picks the list by its
    // number, so a page added ahead of it would shift that.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_emptyText);
    m_stack->addWidget(scroll);
    // Until the first setState() the tab reads as empty, not as loading.
    m_stack->setCurrentWidget(m_emptyText);
    // The cards' texts are set in one language when they are made, so they are made anew.
    connect(&Localization::instance(), &Localization::languageChanged, this, &NotesTab::rebuild);
}

void NotesTab::setState(const DebitCreditNoteState& state) {
    m_state = state;
    rebuild();
}

bool NotesTab::showsLoading() const { return m_stack->currentWidget() == m_loading; }
bool NotesTab::showsEmpty() const { return m_stack->currentWidget() == m_emptyText; }

QList<QWidget*> NotesTab::cards() const {
    QList<QWidget*> shown;
    // The stretch at the end of the layout is an item without a widget, so it is left out and only
    // cards are returned.
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (QWidget* w = m_listLayout->itemAt(i)->widget()) shown << w;
    return shown;
}

QString NotesTab::amountText(const DebitCreditNote& note) {
    // The sign comes from the kind of note, not from the number: a debit note puts "+ " before the
    // formatted amount, a credit note "- ".
    return (note.isDebit() ? QStringLiteral("+ ") : QStringLiteral("- ")) + Money::format(note.grandTotalChange);
}

QString NotesTab::titleText(const DebitCreditNote& note, bool ar) {
    return (note.isDebit() ? Bilingual::pick(ar, QStringLiteral("إشعار مدين: "), QStringLiteral("Debit Note: "))
                           : Bilingual::pick(ar, QStringLiteral("إشعار دائن: "), QStringLiteral("Credit Note: "))) +
           note.id;
}

// While loading, the old cards stay in the layout behind the loading view; they are cleared once a
// finished state arrives.
void NotesTab::rebuild() {
    if (m_state.loading) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    // takeAt() hands over the layout item, so it is deleted here, while its card goes by
    // deleteLater() and can finish a button press still under way. The stretch is taken out as
    // well, so each rebuild ends with just one.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (m_state.notes.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyText);
        return;
    }
    // Notes are a handful a day, unlike sales: a widget per note is cheap.
    for (const DebitCreditNote& note : m_state.notes) m_listLayout->addWidget(card(note));
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    m_listLayout->addStretch(1);
    m_stack->setCurrentIndex(2);
}

// Builds one card: icon, three lines of text, amount and print button. The caller puts it into the
// layout.
QWidget* NotesTab::card(const DebitCreditNote& note) {
    const bool ar = uiIsArabic();
    // Set as a property on the icon and the amount, for style rules to tell the two kinds apart.
    // It is set before the card is first shown, since a later change would need the widget to be
    // styled again.
    const QString tone = note.isDebit() ? QStringLiteral("debit") : QStringLiteral("credit");
    auto* frame = new QFrame(m_listHost);
    frame->setObjectName(QStringLiteral("noteCard"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);

    auto* icon = new QLabel(frame);
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setObjectName(QStringLiteral("noteIcon"));
    icon->setProperty("tone", tone);
    icon->setPixmap(KitIcon::receipt().toIcon(QColor(Palette::kWhite), 22).pixmap(22, 22));
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(namedLabel(titleText(note, ar), QStringLiteral("noteTitle"), frame));
    const QString small = QStringLiteral("noteDetail");
    texts->addWidget(
        namedLabel(Bilingual::pick(ar, QStringLiteral("الفاتورة الأصلية: "), QStringLiteral("Original Invoice: ")) +
                       note.originalInvoiceId,
                   small, frame));
    // The two characters around the date are Unicode's left-to-right isolate and its end. They
    // keep the date before the time when the line runs right to left. The time is turned into
    // local time first.
    texts->addWidget(
        namedLabel(Bilingual::pick(ar, QStringLiteral("تم الإصدار: "), QStringLiteral("Issued: ")) + QChar(0x2066) +
                       note.createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QChar(0x2069),
                   small, frame));
    // The texts take the spare width, which pushes the amount and the button to the far end.
    row->addLayout(texts, 1);

    auto* amount = namedLabel(amountText(note), QStringLiteral("noteAmount"), frame);
    amount->setProperty("tone", tone);
    // A sign and a figure read left to right in Arabic too.
    amount->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(amount);
    auto* print = new GradientIconButton(Bilingual::pick(ar, QStringLiteral("طباعة"), QStringLiteral("Print")),
                                         GradientIconButton::Variant::Primary, frame);
    print->setObjectName(QStringLiteral("notePrint"));
    print->setIcon(KitIcon::print());
    print->setButtonHeight(40);
    // The note is copied into the button, as the one in m_state is replaced by the next
    // setState().
    print->setOnPressed([this, note] {
        if (m_onPrint) m_onPrint(note);
    });
    row->addWidget(print);
    return frame;
}
