/*
 * Shows the page on which a debit or credit note is drafted against an earlier sale and saved. The
 * constructor builds the widgets once; after that, each state the cubit publishes passes through
 * onState into render, which refreshes titles, suggestions, picker, lines and totals. User actions
 * mostly call the cubit and let the resulting state redraw the page. The chosen product, its
 * description, the VAT choice and whether suggestions may show are kept by the form itself, so a
 * field that the redraw reads must be set before the cubit call that causes it.
 */
#include "features/notes/ui/debit_credit_note_form_screen.h"

#include "core/ui/components/settings_ui.h"
#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/section_card.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/money.h"

#include <QAbstractListModel>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The picker's entries as a list model: a debit note offers the whole
// catalogue, which a supermarket counts in the hundred thousands.
class NotePickerModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset invalidates the rows a view holds, the drop-down's current one included, so
    // renderPicker sets the row again afterwards.
    void setEntries(QList<NoteLines::PickerEntry> entries) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    const QList<NoteLines::PickerEntry>& entries() const { return m_entries; }
    // Scans from the top and returns the first match. The -1 for a missing key is also what a
    // combo box takes as no selection, so renderPicker can pass the result straight on.
    int rowOf(const QString& key) const {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].key == key) return i;
        return -1;
    }

    // A list's rows have no children, so a valid parent reports none.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }
    // An exhausted entry is greyed through its text colour alone and can still be picked; addItem
    // is what turns down a quantity beyond the remainder.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size()) return {};
        const NoteLines::PickerEntry& entry = m_entries[index.row()];
        if (role == Qt::DisplayRole) return entry.text;
        if (role == Qt::UserRole) return entry.key;
        if (role == Qt::ForegroundRole && entry.exhausted) return QColor::fromRgb(Palette::kSoftGrey);
        return {};
    }

private:
    QList<NoteLines::PickerEntry> m_entries;
};

namespace {

// The delay between the invoice field losing the focus and its suggestions being hidden.
constexpr int kHideSuggestionsMs = 200;

QString colour(QRgb rgb) { return QColor::fromRgb(rgb).name(); }

QLabel* label(const QString& text, int pointSize, bool bold, QRgb rgb, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour(rgb)));
    l->setWordWrap(true);
    return l;
}

QFrame* rule() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    StyleRole::set(line, "noteRule");
    return line;
}

// Blank text gives the fallback. addItem passes 1 for the quantity and 0 for the price, so an
// empty price is then refused as not above zero.
double numberOr(const QString& text, double fallback) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

// The cubit's totals carry no sign of their own, so the note's type supplies it here.
QString signedAmount(bool debit, double amount) {
    return (debit ? QStringLiteral("+ ") : QStringLiteral("- ")) + Money::format(amount);
}

}  // namespace

// The order matters: build creates the widgets that onState and render use, so it comes before the
// connection and the first render. The cubit is borrowed by reference, so the dependencies must
// hold one that is not null and that outlives the form.
DebitCreditNoteFormScreen::DebitCreditNoteFormScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)), m_cubit(*m_deps.cubit) {
    setObjectName(QStringLiteral("debitCreditNoteForm"));
    m_vatChoice = storeRate();
    build();
    connect(&m_cubit, &DebitCreditNoteCubit::stateChanged, this, &DebitCreditNoteFormScreen::onState);
    m_cubit.loadProducts();
    // A given id only fills the field at this point. The sale is read once the event loop runs,
    // and the call is dropped if the form is gone by then.
    if (!m_deps.initialInvoiceId.isEmpty()) {
        m_invoice->setText(m_deps.initialInvoiceId);
        // Once the page is on screen, as the invoice card expects it.
        QTimer::singleShot(0, this, [this] { m_cubit.selectInvoice(m_deps.initialInvoiceId); });
    }
    // Filling the field above starts no search.
    connect(m_invoice, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_cubit.searchInvoiceSuggestions(text); });
    // From here on eventFilter sees the field's focus changes, which open and hide the
    // suggestions.
    m_invoice->installEventFilter(this);
    render(m_cubit.state());
}

DebitCreditNoteFormScreen::~DebitCreditNoteFormScreen() = default;

bool DebitCreditNoteFormScreen::arabic() const { return LocalizedBuildContext::isAr(); }

// Asked anew at each call, so it follows the store's settings. Without a storeInfo function, or
// when that has no store to give, the rate is 0.15.
double DebitCreditNoteFormScreen::storeRate() const {
    if (m_deps.storeInfo)
        if (const std::optional<StoreInfo> store = m_deps.storeInfo()) return store->vatRate;
    return 0.15;
}

QString DebitCreditNoteFormScreen::titleText() const { return m_title->text(); }

// The last text is empty while the expected total is hidden. isVisible counts the ancestors too,
// so it is also empty until the form itself is on screen.
QStringList DebitCreditNoteFormScreen::summaryTexts() const {
    return {m_net->text(), m_vatTotal->text(), m_grand->text(),
            m_expectedRow->isVisible() ? m_expected->text() : QString()};
}

// Finds the rows by the object name renderLines gives them, which leaves out the separators and
// the text for an empty draft. The labels of a row are joined with a bar: description, VAT rate,
// quantity, unit price and line total.
QStringList DebitCreditNoteFormScreen::lineTexts() const {
    QStringList texts;
    for (QWidget* row : m_lines->findChildren<QWidget*>(QStringLiteral("noteLine"), Qt::FindDirectChildrenOnly)) {
        QStringList parts;
        for (QLabel* l : row->findChildren<QLabel*>()) parts << l->text();
        texts << parts.join(QLatin1Char('|'));
    }
    return texts;
}

// Lays the page out only; texts and visibility that depend on the note wait for render. The main
// column scrolls, while the summary sits outside the scroll area, so the totals and Save stay in
// view beside a long draft.
void DebitCreditNoteFormScreen::build() {
    // The form is a page of its own on the window's stack: it paints its own
    // light ground rather than whatever the window shows beneath it.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgb(Palette::kPageGround));
    setPalette(ground);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 16, 24, 16);
    page->setSpacing(16);

    page->addLayout(buildTitleBar());

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    page->addLayout(columns, 1);

    // Main column.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* main = new QWidget;
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(16);
    scroll->setWidget(main);
    columns->addWidget(scroll, 3);

    mainLayout->addWidget(buildDetailsSection());

    mainLayout->addWidget(buildLinesSection());
    mainLayout->addStretch(1);

    columns->addWidget(buildSummarySection(), 1);
}

// Back button and title.
QHBoxLayout* DebitCreditNoteFormScreen::buildTitleBar() {
    auto* bar = new QHBoxLayout;
    m_back = new QToolButton;
    m_back->setObjectName(QStringLiteral("noteBack"));
    m_back->setIcon(KitIcon::arrowBack().toIcon(QColor::fromRgb(Palette::kText)));
    // Arabic runs from right to left, so the arrow is mirrored: the width is scaled by -1 and the
    // height is left as it is.
    if (arabic()) m_back->setIcon(QIcon(m_back->icon().pixmap(24).transformed(QTransform().scale(-1, 1))));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setToolTip(Bilingual::pick("رجوع", "Back"));
    connect(m_back, &QToolButton::clicked, this, &DebitCreditNoteFormScreen::closeRequested);
    m_title = label({}, 18, true, Palette::kText);
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    return bar;
}

// 1. Document details: the note's type and the sale it refers to.
QWidget* DebitCreditNoteFormScreen::buildDetailsSection() {
    auto* details = new QWidget;
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setSpacing(10);
    detailsLayout->addWidget(label(QStringLiteral("1. Document Details / تفاصيل المستند"), 13, true, Palette::kText));
    detailsLayout->addWidget(label(QStringLiteral("Document Type / نوع المستند"), 10, false, Palette::kMuted));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one type unchecks the other.
    m_types = new QButtonGroup(this);
    m_creditButton = new QPushButton(QStringLiteral("Credit Note (Decrease)"));
    m_debitButton = new QPushButton(QStringLiteral("Debit Note (Increase)"));
    for (QPushButton* b : {m_creditButton, m_debitButton}) {
        b->setCheckable(true);
        b->setMinimumHeight(36);
        StyleRole::set(b, "noteType");
        m_types->addButton(b);
        segments->addWidget(b);
    }
    segments->addStretch(1);
    // `clicked` is not raised by setChecked, so render can set the buttons without passing through
    // chooseType and clearing the draft.
    connect(m_creditButton, &QPushButton::clicked, this, [this] { chooseType(DebitCreditNote::kCredit); });
    connect(m_debitButton, &QPushButton::clicked, this, [this] { chooseType(DebitCreditNote::kDebit); });
    detailsLayout->addLayout(segments);

    detailsLayout->addWidget(label(Bilingual::pick("رقم الفاتورة الأصلية المرجعية", "Reference Original Invoice"), 10,
                                   false, Palette::kMuted));
    m_invoice = new QLineEdit;
    m_invoice->setObjectName(QStringLiteral("noteInvoiceField"));
    m_invoice->setPlaceholderText(
        Bilingual::pick("اكتب آخر ٣ أرقام أو أكثر (مثال: ١٢٣)...", "Type last 3+ digits (e.g. 123)..."));
    m_invoice->setMinimumHeight(38);
    m_invoice->addAction(KitIcon::search().toIcon(QColor::fromRgb(Palette::kMuted)), QLineEdit::LeadingPosition);
    m_clearInvoice =
        m_invoice->addAction(KitIcon::close().toIcon(QColor::fromRgb(Palette::kMuted)), QLineEdit::TrailingPosition);
    m_clearInvoice->setToolTip(Bilingual::pick("مسح", "Clear"));
    connect(m_clearInvoice, &QAction::triggered, this, [this] {
        // Without the blocker, emptying the field would start a search for an empty text. The
        // chosen product was picked for the sale being dropped, and it is reset before the cubit
        // call because the redraw reads it.
        const QSignalBlocker quiet(m_invoice);
        m_invoice->clear();
        m_chosenKey.reset();
        m_cubit.clearReferencedInvoice();
    });
    detailsLayout->addWidget(m_invoice);

    m_suggestions = new QListWidget;
    m_suggestions->setObjectName(QStringLiteral("noteSuggestions"));
    // Taps must not take the focus from the field: leaving it hides the list.
    m_suggestions->setFocusPolicy(Qt::NoFocus);
    // Room for five rows of 48 pixels and 4 more, 244 in all; a longer list scrolls.
    m_suggestions->setMaximumHeight(5 * 48 + 4);
    // The sale's id travels in the item's user data, since the visible text also holds the date
    // and the total.
    connect(m_suggestions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickSuggestion(item->data(Qt::UserRole).toString()); });
    detailsLayout->addWidget(m_suggestions);

    m_referencePanel = new QFrame;
    m_referencePanel->setObjectName(QStringLiteral("noteReference"));
    auto* referenceLayout = new QVBoxLayout(m_referencePanel);
    m_originalDate = label({}, 10, false, Palette::kText);
    m_originalTotal = label({}, 10, true, Palette::kText);
    referenceLayout->addWidget(m_originalDate);
    referenceLayout->addWidget(m_originalTotal);
    detailsLayout->addWidget(m_referencePanel);
    return new SectionCard(details);
}

// 2. Adjustment lines: the entry row and the lines drafted so far.
QWidget* DebitCreditNoteFormScreen::buildLinesSection() {
    auto* linesBody = new QWidget;
    auto* linesLayout = new QVBoxLayout(linesBody);
    linesLayout->setSpacing(10);
    linesLayout->addWidget(
        label(Bilingual::pick("٢. بنود التعديل", "2. Adjustment Line Items"), 13, true, Palette::kText));
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    // The kit's drop-downs, as on the other pages.
    m_picker = new ChoiceBox;
    m_picker->setObjectName(QStringLiteral("notePicker"));
    // The picker owns the model as its parent; the form keeps a plain pointer to refill it.
    m_pickerModel = new NotePickerModel(m_picker);
    m_picker->setModel(m_pickerModel);
    m_picker->setPlaceholderText(Bilingual::pick("اختر المنتج", "Select Product"));
    // Sizing to the contents would measure every catalogue product.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(18);
    // With uniform sizes the view measures one row and uses it for the rest, instead of measuring
    // a whole catalogue when the list opens.
    if (auto* view = qobject_cast<QListView*>(m_picker->view())) view->setUniformItemSizes(true);
    m_picker->setMinimumHeight(36);
    // `activated` comes from the user's choice alone. renderPicker sets the row on each redraw,
    // and a handler on currentIndexChanged could then refill the price over one the user had
    // typed.
    connect(m_picker, &QComboBox::activated, this, [this](int row) {
        if (row >= 0 && row < m_pickerModel->entries().size()) onProductSelected(m_pickerModel->entries()[row].key);
    });
    m_quantity = new QLineEdit(QStringLiteral("1"));
    m_quantity->setObjectName(QStringLiteral("noteQuantity"));
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("notePrice"));
    for (QLineEdit* field : {m_quantity, m_price}) {
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setMinimumHeight(36);
    }
    m_vat = new ChoiceBox;
    m_vat->setObjectName(QStringLiteral("noteVat"));
    m_vat->setMinimumHeight(36);
    const double rate = storeRate();
    // The store's rate must stay the first entry, because onProductSelected selects row 0 for it.
    // An entry's data is the rate as a fraction: 0.15 is shown as 15%.
    m_vat->addItem(QStringLiteral("Standard ") + NoteLines::ratePercentText(rate) + QLatin1Char('%'), rate);
    m_vat->addItem(QStringLiteral("Zero-rated 0%"), 0.0);
    // addItem reads m_vatChoice and not the box, so the two have to be changed together.
    connect(m_vat, &QComboBox::activated, this, [this](int row) { m_vatChoice = m_vat->itemData(row).toDouble(); });
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("noteAdd"));
    m_add->setIcon(KitIcon::plus().toIcon(QColor(Palette::kWhite)));
    m_add->setToolTip(Bilingual::pick("إضافة", "Add"));
    m_add->setMinimumSize(44, 36);
    connect(m_add, &QPushButton::clicked, this, &DebitCreditNoteFormScreen::addItem);
    // The picker offers the whole catalogue on a debit note: typing here
    // narrows it to the products whose Arabic or English name or barcode
    // holds the text.
    m_productSearch = new QLineEdit;
    m_productSearch->setObjectName(QStringLiteral("noteProductSearch"));
    m_productSearch->setPlaceholderText(
        Bilingual::pick("ابحث عن منتج بالاسم أو الباركود", "Search products by name or barcode"));
    m_productSearch->setClearButtonEnabled(true);
    m_productSearch->setMinimumHeight(36);
    m_productSearch->addAction(KitIcon::search().toIcon(QColor::fromRgb(Palette::kMuted)), QLineEdit::LeadingPosition);
    connect(m_productSearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_cubit.searchProducts(text); });
    linesLayout->addWidget(m_productSearch);
    entry->addWidget(label(Bilingual::pick("اختر المنتج", "Select Product"), 9, false, Palette::kMuted), 0, 0);
    entry->addWidget(label(Bilingual::pick("الكمية", "Qty"), 9, false, Palette::kMuted), 0, 1);
    entry->addWidget(
        label(Bilingual::pick("سعر الوحدة (غير شامل الضريبة)", "Price (excl. VAT)"), 9, false, Palette::kMuted), 0, 2);
    entry->addWidget(label(QStringLiteral("VAT Rate"), 9, false, Palette::kMuted), 0, 3);
    entry->addWidget(m_picker, 1, 0);
    entry->addWidget(m_quantity, 1, 1);
    entry->addWidget(m_price, 1, 2);
    entry->addWidget(m_vat, 1, 3);
    entry->addWidget(m_add, 1, 4);
    entry->setColumnStretch(0, 4);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(2, 2);
    entry->setColumnStretch(3, 2);
    linesLayout->addLayout(entry);
    m_lines = new QWidget;
    m_linesLayout = new QVBoxLayout(m_lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(6);
    linesLayout->addWidget(m_lines);
    m_linesCard = new SectionCard(linesBody);
    m_linesCard->setObjectName(QStringLiteral("noteLinesCard"));
    return m_linesCard;
}

// Summary column: the signed totals and Save.
QWidget* DebitCreditNoteFormScreen::buildSummarySection() {
    auto* summaryBody = new QWidget;
    auto* summary = new QVBoxLayout(summaryBody);
    summary->setSpacing(8);
    summary->addWidget(label(Bilingual::pick("الملخص المالي", "Financial Summary"), 13, true, Palette::kText));
    // Takes the member pointer by reference, so the label made here ends up in m_net, m_vatTotal
    // or m_grand for render to fill.
    const auto summaryRow = [&](const QString& caption, QLabel*& value, bool strong) {
        auto* row = new QWidget;
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(label(caption, 9, false, Palette::kMuted));
        value = label({}, strong ? 14 : 11, strong, Palette::kText);
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        layout->addWidget(value);
        summary->addWidget(row);
        return row;
    };
    summaryRow(Bilingual::pick("صافي التغيير (غير شامل الضريبة)", "Net Change (excl. VAT)"), m_net, false);
    summaryRow(Bilingual::pick("تغيير الضريبة", "VAT Change"), m_vatTotal, false);
    summary->addWidget(rule());
    summaryRow(Bilingual::pick("إجمالي التغيير", "Grand Total Change"), m_grand, true);
    m_grand->setObjectName(QStringLiteral("noteGrandTotal"));
    // A widget of its own with the separator inside, because render hides the whole block while no
    // sale is referenced.
    m_expectedRow = new QWidget;
    auto* expectedLayout = new QVBoxLayout(m_expectedRow);
    expectedLayout->setContentsMargins(0, 0, 0, 0);
    expectedLayout->addWidget(rule());
    expectedLayout->addWidget(label(Bilingual::pick("إجمالي الفاتورة المتوقع الجديد", "New Expected Invoice Total"), 9,
                                    false, Palette::kMuted));
    m_expected = label({}, 12, true, Palette::kText);
    m_expected->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    expectedLayout->addWidget(m_expected);
    summary->addWidget(m_expectedRow);
    summary->addStretch(1);
    m_save = new QPushButton(Bilingual::pick("حفظ الإشعار", "Save Note"));
    m_save->setObjectName(QStringLiteral("noteSave"));
    m_save->setMinimumHeight(44);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The cashier is asked for at the click, not when the page is built. Without a cashier
        // function the name and username passed on are empty.
        const auto [name, username] = m_deps.cashier ? m_deps.cashier() : std::pair<QString, QString>();
        m_cubit.saveNote(name, username);
    });
    summary->addWidget(m_save);
    return new SectionCard(summaryBody);
}

// Only watches the focus and passes the event on to the base class, so the field still handles it.
// Gaining the focus shows the suggestions already held and searches for the present text, which
// may have been set without a search, as pickSuggestion does.
bool DebitCreditNoteFormScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_invoice) {
        if (event->type() == QEvent::FocusIn) {
            showSuggestions(true);
            m_cubit.searchInvoiceSuggestions(m_invoice->text());
        } else if (event->type() == QEvent::FocusOut) {
            // Late enough for a tap on a suggestion to land first.
            QTimer::singleShot(kHideSuggestionsMs, this, [this] {
                // The focus may have come back during the delay, and hiding now would close a list
                // in use.
                if (!m_invoice->hasFocus()) showSuggestions(false);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The flag belongs to the form and not to the cubit's state, so no state arrives to apply it and
// render is called directly.
void DebitCreditNoteFormScreen::showSuggestions(bool shown) {
    m_suggestionsShown = shown;
    render(m_cubit.state());
}

void DebitCreditNoteFormScreen::pickSuggestion(const QString& id) {
    {
        // Otherwise setText would start a search for the number just chosen. The block ends with
        // the inner scope, before the sale is selected.
        const QSignalBlocker quiet(m_invoice);
        m_invoice->setText(id);
    }
    m_cubit.selectInvoice(id);
    // Leaving the field starts the delayed hiding in eventFilter.
    m_invoice->clearFocus();
}

void DebitCreditNoteFormScreen::showError(const QString& message) { motionSnackBarError(window(), message); }

// `state` is the cubit's own object, and resetSuccess publishes again before it returns. That
// enters this slot a second time with the saved flag down, and the inner call does the redraw.
// Hence the return after closeRequested: `state` no longer describes the save by then.
void DebitCreditNoteFormScreen::onState(const DebitCreditNoteState& state) {
    if (state.error) showError(*state.error);
    if (state.saveSuccess) {
        motionSnackBarSuccess(window(),
                              Bilingual::pick("تم تعديل وحفظ الإشعار بنجاح!", "Note adjusted and saved successfully!"));
        m_cubit.resetSuccess();
        emit closeRequested();
        return;
    }
    render(state);
}

// Redraws from `state` but takes the totals from m_cubit, so it has to be given the cubit's
// current state, as its callers do. It must leave the cubit alone otherwise: a call that publishes
// would lead straight back here.
void DebitCreditNoteFormScreen::render(const DebitCreditNoteState& state) {
    const bool debit = state.isDebit();
    const bool ar = arabic();
    m_title->setText(
        debit ? Bilingual::pick(ar, QStringLiteral("إصدار إشعار مدين"), QStringLiteral("Issue Debit Note"))
              : Bilingual::pick(ar, QStringLiteral("إصدار إشعار دائن"), QStringLiteral("Issue Credit Note")));
    m_creditButton->setChecked(!debit);
    m_debitButton->setChecked(debit);
    m_clearInvoice->setVisible(state.referencedInvoice.has_value());

    const bool listShown = m_suggestionsShown && !state.suggestedInvoices.isEmpty();
    m_suggestions->clear();
    // The list was emptied above in either case, so rows of an earlier search do not linger while
    // it is hidden.
    if (listShown) {
        for (const InvoiceSuggestion& s : state.suggestedInvoices) {
            auto* item = new QListWidgetItem(s.id + QLatin1Char('\n') +
                                             s.date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                                             QStringLiteral(" | ") + Money::format(s.total));
            item->setData(Qt::UserRole, s.id);
            m_suggestions->addItem(item);
        }
    }
    m_suggestions->setVisible(listShown);

    const std::optional<Sale>& sale = state.referencedInvoice;
    m_referencePanel->setVisible(sale.has_value());
    m_linesCard->setVisible(sale.has_value());
    if (sale) {
        // The date and time kept whole and in their order after the Arabic words,
        // whose direction would otherwise swap the date's parts.
        m_originalDate->setText(
            Bilingual::pick(ar, QStringLiteral("التاريخ الأصلي: "), QStringLiteral("Original Date: ")) + QChar(0x2066) +
            sale->date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QChar(0x2069));
        m_originalTotal->setText(
            Bilingual::pick(ar, QStringLiteral("الإجمالي الأصلي: "), QStringLiteral("Original Total: ")) +
            Money::format(sale->total));
    }
    // A credit note gives back at the price taken from the sale line, so the field cannot be typed
    // in; a debit note may set its own price.
    m_price->setReadOnly(!debit);
    renderPicker(state);
    renderLines(state);

    const double net = m_cubit.totalNet();
    const double vat = m_cubit.totalVat();
    m_net->setText(signedAmount(debit, net));
    m_vatTotal->setText(signedAmount(debit, vat));
    m_grand->setText(signedAmount(debit, net + vat));
    // The kit label's own colour would outrank the theme's rule for the note's type.
    m_grand->setStyleSheet(QString());
    StyleRole::setProperty(m_grand, "tone", debit ? QStringLiteral("debit") : QStringLiteral("credit"));
    m_expectedRow->setVisible(sale.has_value());
    // With a sale of 115, a net change of 20 and VAT of 3, the invoice is expected at 138 after a
    // debit note and at 92 after a credit note.
    if (sale) m_expected->setText(Money::format(debit ? sale->total + net + vat : sale->total - (net + vat)));
    // Also off during a save, so the button shows what saveNote would refuse anyway.
    m_save->setEnabled(sale.has_value() && !state.draftItems.isEmpty() && !state.saving);
}

void DebitCreditNoteFormScreen::renderPicker(const DebitCreditNoteState& state) {
    // Rebuilding a catalogue-sized list on every keystroke in the invoice
    // field would stall typing; only what the entries depend on counts.
    const QList<Product>& offered = state.foundProducts ? *state.foundProducts : state.allProducts;
    // The address of the list's data stands for its contents, since copied states share one buffer
    // and comparing whole catalogues would cost too much. Draft lines need only their ids, because
    // the cubit adds and removes lines but does not edit them in place.
    QString signature = state.referencedInvoice ? state.referencedInvoice->id : QString();
    signature += QLatin1Char('|') + state.noteType + QLatin1Char('|') +
                 QString::number(reinterpret_cast<quintptr>(offered.constData())) + QLatin1Char('|') +
                 QString::number(offered.size()) + QLatin1Char('|') + state.productSearch;
    for (const DebitCreditNoteItem& item : state.draftItems) signature += QLatin1Char('|') + item.id;
    for (auto it = state.creditedQuantities.cbegin(); it != state.creditedQuantities.cend(); ++it)
        signature += QLatin1Char('|') + it.key() + QLatin1Char('=') + QString::number(it.value());
    if (signature != m_pickerSignature) {
        m_pickerSignature = signature;
        m_pickerModel->setEntries(NoteLines::pickerEntries(state.referencedInvoice, state.isDebit(), offered,
                                                           state.creditedQuantities, state.draftItems, arabic(),
                                                           state.foundProducts ? state.productSearch : QString()));
    }
    // Runs even when the entries were kept, as the chosen key may have changed. A key the search
    // has filtered out gives -1: the box looks empty, but the choice is kept and shows again when
    // its row returns.
    m_picker->setCurrentIndex(m_chosenKey ? m_pickerModel->rowOf(*m_chosenKey) : -1);
}

// The rows are thrown away and built again for each state, so no pointer to one may be kept
// between renders. An empty draft shows a single line of text instead.
void DebitCreditNoteFormScreen::renderLines(const DebitCreditNoteState& state) {
    while (QLayoutItem* item = m_linesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (state.draftItems.isEmpty()) {
        m_linesLayout->addWidget(
            label(QStringLiteral("No adjustments added yet. Add a row above."), 10, false, Palette::kMuted));
        return;
    }
    for (qsizetype i = 0; i < state.draftItems.size(); ++i) {
        const DebitCreditNoteItem& item = state.draftItems[i];
        // Separators go between lines only, so the first line has none above it.
        if (i > 0) m_linesLayout->addWidget(rule());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("noteLine"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* name = new QWidget;
        auto* nameLayout = new QVBoxLayout(name);
        nameLayout->setContentsMargins(0, 0, 0, 0);
        nameLayout->setSpacing(2);
        nameLayout->addWidget(label(item.description, 10, true, Palette::kText));
        nameLayout->addWidget(
            label(QStringLiteral("VAT Rate: ") + NoteLines::ratePercentText(item.vatRate) + QLatin1Char('%'), 9, false,
                  Palette::kMuted));
        layout->addWidget(name, 3);
        layout->addWidget(
            label(NoteLines::quantityText(item.quantity) + QStringLiteral(" Qty"), 10, false, Palette::kText), 1);
        layout->addWidget(label(Money::format(item.unitPrice), 10, false, Palette::kText), 1);
        layout->addWidget(label(Money::format(item.lineTotal), 10, true, Palette::kText), 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("noteLineDelete"));
        remove->setIcon(KitIcon::trash().toIcon(QColor::fromRgb(Palette::kRed)));
        remove->setAutoRaise(true);
        remove->setToolTip(Bilingual::pick("حذف", "Delete"));
        // Copied for the handler, because `item` is a reference into the state and cannot be
        // relied on when the click comes.
        const QString id = item.id;
        connect(remove, &QToolButton::clicked, this, [this, id] { m_cubit.removeDraftItem(id); });
        layout->addWidget(remove);
        m_linesLayout->addWidget(row);
    }
}

// Leaves the picker box and the VAT choice alone. The box follows m_chosenKey at the next render,
// which is why callers clear first and then call the cubit.
void DebitCreditNoteFormScreen::clearEntry() {
    m_chosenKey.reset();
    m_description.clear();
    m_price->clear();
    m_quantity->setText(QStringLiteral("1"));
}

void DebitCreditNoteFormScreen::chooseType(const QString& type) {
    clearEntry();
    m_cubit.setNoteType(type);
}

// Fills in the description, price and VAT rate for the chosen key. The referenced sale is looked
// through first, so a product on it gets the sale's price and not the catalogue's; the catalogue
// is tried when the sale has no such line. The first line with the key wins.
void DebitCreditNoteFormScreen::onProductSelected(const QString& key) {
    m_chosenKey = key;
    const DebitCreditNoteState& state = m_cubit.state();
    const double rate = storeRate();
    bool filled = false;
    if (state.referencedInvoice) {
        for (const SaleItem& line : state.referencedInvoice->saleItems) {
            if (line.productId != key) continue;
            // The name as the sale spells it, because NoteLines::remaining matches draft lines to
            // sale lines by this text.
            m_description = line.name;
            // The sale's price includes VAT and the field wants it without: 11.50 at a rate of
            // 0.15 becomes 10.00.
            m_price->setText(QString::number(NoteLines::netOf(line.price, rate), 'f', 2));
            filled = true;
            break;
        }
    }
    if (!filled) {
        // The same choice of list as in renderPicker, so a product offered by a search is looked
        // up among that search's results.
        const QList<Product>& offered = state.foundProducts ? *state.foundProducts : state.allProducts;
        for (const Product& product : offered) {
            if (product.barcode != key) continue;
            m_description = product.getNameForLocale(arabic());
            m_price->setText(QString::number(NoteLines::netOf(product.price, rate), 'f', 2));
            filled = true;
            break;
        }
    }
    if (filled) {
        // setCurrentIndex does not raise `activated`, so m_vatChoice is set by hand to match row
        // 0. A zero-rated choice made for an earlier product is replaced here.
        m_vatChoice = rate;
        m_vat->setCurrentIndex(0);
    }
}

// Checks the entry step by step and stops at the first problem, leaving the fields as typed so
// that they can be corrected. Once all checks have passed, the entry is cleared and the line goes
// to the cubit.
void DebitCreditNoteFormScreen::addItem() {
    const bool ar = arabic();
    if (!m_chosenKey)
        return showError(
            Bilingual::pick(ar, QStringLiteral("الرجاء اختيار منتج"), QStringLiteral("Please select a product")));
    const QString description = m_description.trimmed();
    if (description.isEmpty())
        return showError(Bilingual::pick(ar, QStringLiteral("يرجى ملء الحقول المطلوبة"),
                                         QStringLiteral("Please fill in all required fields")));
    const double quantity = numberOr(m_quantity->text(), 1);
    if (quantity <= 0)
        return showError(Bilingual::pick(ar, QStringLiteral("الرجاء إدخال كمية صحيحة أكبر من صفر"),
                                         QStringLiteral("Please enter a valid quantity greater than zero")));
    const double price = numberOr(m_price->text(), 0);
    if (price <= 0)
        return showError(
            Bilingual::pick(ar, QStringLiteral("الرجاء إدخال سعر صحيح"), QStringLiteral("Please enter a valid price")));

    const DebitCreditNoteState& state = m_cubit.state();
    // Only a credit note is bound to the sale's lines and to what remains of them. A debit note
    // may add a product the sale does not hold, in any quantity above zero.
    if (!state.isDebit()) {
        const SaleItem* line = nullptr;
        if (state.referencedInvoice)
            for (const SaleItem& item : state.referencedInvoice->saleItems)
                if (item.productId == *m_chosenKey) {
                    line = &item;
                    break;
                }
        if (!line)
            return showError(Bilingual::pick(ar, QStringLiteral("هذا المنتج غير موجود في الفاتورة الأصلية"),
                                             QStringLiteral("This product is not in the original invoice")));
        // With 5 sold, 1 refunded, 1 credited earlier and 1 already drafted, 2 are left: entering
        // 2 passes, while 3 is refused with both figures in the message.
        const double left = NoteLines::remaining(*line, state.creditedQuantities, state.draftItems);
        if (quantity > left) {
            const QString q = NoteLines::quantityText(quantity);
            const QString r = NoteLines::quantityText(left);
            return showError(
                ar ? QStringLiteral("الكمية المدخلة (") + q + QStringLiteral(") تتجاوز المتبقي المسموح به (") + r +
                         QStringLiteral(") لهذا المنتج")
                   : QStringLiteral("Entered quantity (") + q + QStringLiteral(") exceeds remaining allowed (") + r +
                         QStringLiteral(") for this product"));
        }
    }
    // The values sit in locals by now, so the fields can go. This has to precede addDraftItem,
    // whose new state redraws the page at once: renderPicker would otherwise still select the
    // product just added. m_vatChoice is not cleared and still holds the rate for the line.
    clearEntry();
    m_cubit.addDraftItem(description, quantity, price, m_vatChoice);
}
