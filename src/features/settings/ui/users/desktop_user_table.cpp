/*
 * Shows the user accounts as a table of fixed height, with a header above scrolling rows and edit
 * and delete buttons in each row. Header and rows pass their cells through the same layout helper,
 * and the header's margin is adjusted whenever the scroll range or the size changes, which keeps
 * the columns aligned. Rows only emit signals; the table pairs each row with its user and opens
 * the edit dialog or the delete confirmation. Confirmed deletions go to the cubit, followed by a
 * request to reload the list.
 */
#include "features/settings/ui/users/desktop_user_table.h"

#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "features/auth/state/user_cubit.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/settings/ui/users/add_edit_user_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace SettingsUi;

namespace {

// Shares of the width left after the actions column, margins and spacing. With 1100 px left, the
// 11 parts give 300, 300, 200, 100 and 200 px.
const int kStretch[] = {3, 3, 2, 1, 2};  // name, username, role, status, last login
// Header and rows share these, so the columns stay aligned; the chips never get clipped.
const int kMinWidth[] = {60, 60, 124, 72, 60};

// Wraps the label in a holder with a trailing stretch: the holder fills the table column while the
// coloured pill keeps the width of its text.
QWidget* chip(const QString& textValue, const QColor& foreground, const QColor& background, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pill = new QLabel(textValue, holder);
    pill->setObjectName(QStringLiteral("chip"));
    pill->setFont(SettingsUi::font(12, 600));
    pill->setStyleSheet(
        QStringLiteral("QLabel#chip { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
                       " padding: 3px 10px; }")
            .arg(foreground.name(), background.name(), faded(foreground, 0.3).name(QColor::HexArgb)));
    layout->addWidget(pill);
    layout->addStretch(1);
    return holder;
}

// A disabled button takes grey for its icon and, through `shown`, for both background tints, so it
// does not look clickable.
QPushButton* actionButton(const KitIcon& icon, const QColor& color, const QString& tip, bool enabled, QWidget* parent) {
    auto* button = new QPushButton(parent);
    const QColor shown = enabled ? color : QColor(Palette::kGrey);
    button->setIcon(icon.toIcon(shown, 18));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(34, 34);
    button->setToolTip(tip);
    button->setEnabled(enabled);
    button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 8px; padding: 0; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(faded(shown, 0.08).name(QColor::HexArgb), faded(shown, 0.16).name(QColor::HexArgb)));
    return button;
}

}  // namespace

// ---------------------------------------------------------------- UserTableRow

UserTableRow::UserTableRow(const UserRow& row, bool canEdit, bool canDelete, QWidget* parent)
    : QWidget(parent), m_row(row) {
    setObjectName(QStringLiteral("userTableRow"));
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(58);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);

    auto* actions = new QWidget(this);
    // The header's last cell has this same fixed width. The stretch columns can only line up if
    // both reserve equal room here.
    actions->setFixedWidth(DesktopUserTable::kActionsWidth);
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(8);
    actionsLayout->addStretch(1);
    m_edit = actionButton(KitIcon::edit(), kGreen, pick("تعديل", "Edit"), canEdit, actions);
    m_edit->setObjectName(QStringLiteral("editUser"));
    m_delete = actionButton(KitIcon::trash(), kRed, pick("حذف", "Delete"), canDelete, actions);
    m_delete->setObjectName(QStringLiteral("deleteUser"));
    actionsLayout->addWidget(m_edit);
    actionsLayout->addWidget(m_delete);
    actionsLayout->addStretch(1);
    // A disabled button emits no clicked(), so canEdit and canDelete also decide whether these
    // signals can occur.
    connect(m_edit, &QPushButton::clicked, this, &UserTableRow::editRequested);
    connect(m_delete, &QPushButton::clicked, this, &UserTableRow::deleteRequested);

    // The order has to match kStretch, kMinWidth and the header's cells: five stretching columns,
    // then the actions.
    DesktopUserTable::addCells(layout, {
                                           elidedLabel(row.displayName, 14, 600, kText, this),
                                           elidedLabel(row.username, 14, 400, QColor(Palette::kTicketGrey), this),
                                           chip(row.roleLabel, row.roleText, row.roleBackground, this),
                                           chip(pick("نشط", "Active"), kGreen, QColor(Palette::kChipSelected), this),
                                           elidedLabel(row.lastLogin, 13, 400, kGrey, this),
                                           actions,
                                       });
}

void UserTableRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The tint goes first so that the separator on the bottom pixel line stays visible over it.
    if (m_hovered) p.fillRect(rect(), faded(kGreen, 0.04));
    p.setPen(QColor(Palette::kFieldFill));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void UserTableRow::enterEvent(QEnterEvent*) {
    // paintEvent() reads this flag, so each change needs an update() to show.
    m_hovered = true;
    update();
}

void UserTableRow::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

// ---------------------------------------------------------------- DesktopUserTable

void DesktopUserTable::addCells(QHBoxLayout* layout, const QList<QWidget*>& cells) {
    for (int i = 0; i < cells.size(); ++i) {
        if (i < 5) {
            // Ignored makes the layout disregard the size hint, so a long name in one row cannot
            // widen its column there and push it out of line with the header. The minimum width
            // and the stretch factor alone set the size.
            cells[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells[i]->setMinimumWidth(kMinWidth[i]);
            layout->addWidget(cells[i], kStretch[i]);
        } else {
            // From the sixth cell on there is no entry in the arrays; such a cell brings its own
            // fixed width.
            layout->addWidget(cells[i], 0);
        }
    }
}

DesktopUserTable::DesktopUserTable(UserCubit& cubit, QList<UserRow> rows, QList<User> users, QWidget* parent)
    : QWidget(parent), m_cubit(cubit), m_rows(std::move(rows)), m_users(std::move(users)) {
    setObjectName(QStringLiteral("desktopUserTable"));
    setFixedHeight(kHeight);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("userTableHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    headerLayout->setSpacing(12);
    const auto head = [this](const QString& value) { return label(value, 13, 700, QColor(Palette::kWhite), m_header); };
    auto* actionsHead = head(pick("العمليات", "Actions"));
    actionsHead->setFixedWidth(kActionsWidth);
    actionsHead->setAlignment(Qt::AlignCenter);
    addCells(headerLayout,
             {head(pick("الاسم", "Name")), head(pick("اسم المستخدم", "Username")), head(pick("الدور", "Role")),
              head(pick("الحالة", "Status")), head(pick("آخر دخول", "Last Login")), actionsHead});
    root->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("userTableBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    const User* signedIn = m_cubit.signedInUser();
    // Entry i of both lists describes the same account, so callers must pass them in the same
    // order. The loop ends with the shorter list: 5 rows and 4 users give 4 table rows.
    for (int i = 0; i < m_rows.size() && i < m_users.size(); ++i) {
        const User user = m_users.at(i);
        const Permissions::Role role = roleOf(signedIn);
        // Permissions are read once, while the row is being built. Deletion also depends on
        // whether the row is the signed-in user's own account.
        auto* row = new UserTableRow(m_rows.at(i), Permissions::canManageUsers(role),
                                     Permissions::canDeleteUser(role, isSignedInAs(signedIn, user.username)), body);
        // The lambdas capture `user` by value, because the loop variable is gone by the time a
        // button is pressed.
        connect(row, &UserTableRow::editRequested, this, [this, user] { showEditDialog(user); });
        connect(row, &UserTableRow::deleteRequested, this, [this, user] { showDeleteDialog(user); });
        bodyLayout->addWidget(row);
        m_tableRows.append(row);
    }
    // Keeps a few rows at their own height at the top instead of spreading them over the whole
    // body.
    bodyLayout->addStretch(1);
    m_scroll->setWidget(body);
    root->addWidget(m_scroll, 1);
    // Rows can start or stop overflowing without the table being resized, so resizeEvent() alone
    // would miss that change.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DesktopUserTable::alignHeaderWithRows);
}

QStringList DesktopUserTable::headerTexts() const {
    QStringList texts;
    QLayout* layout = m_header->layout();
    // Follows the layout order, so the texts come in column order with the actions heading last.
    // Items that are not labels are skipped.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(layout->itemAt(i)->widget())) texts << l->text();
    return texts;
}

// The header's columns line up with the rows when a scroll bar takes room beside them.
void DesktopUserTable::alignHeaderWithRows() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Goes by the scroll range and not by isVisible(), which is false as long as the table itself
    // is hidden. A bar 14 px wide makes the outer margin 16 + 14 = 30 px; without overflow it
    // stays 16.
    const int room = bar->maximum() > 0 ? bar->sizeHint().width() : 0;
    auto* layout = m_header->layout();
    // The scroll bar sits on the left in a right-to-left layout, so the extra room moves to that
    // side.
    if (layoutDirection() == Qt::RightToLeft) layout->setContentsMargins(16 + room, 12, 16, 12);
    else layout->setContentsMargins(16, 12, 16 + room, 12);
}

void DesktopUserTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    alignHeaderWithRows();
}

// The returned pointer can be dropped, since the dialog deletes itself on closing and reports the
// outcome of the save to the user.
void DesktopUserTable::showEditDialog(const User& user) { AddEditUserDialog::ask(m_cubit, this, user); }

void DesktopUserTable::showDeleteDialog(const User& user) {
    ConfirmDialog::Options options;
    options.title = pick("تأكيد الحذف", "Confirm Delete");
    // The question shows the account's name, while the deletion below goes by username.
    options.message = isAr() ? QStringLiteral("هل أنت متأكد من حذف المستخدم \"%1\"؟").arg(user.name)
                             : QStringLiteral("Are you sure you want to delete user \"%1\"?").arg(user.name);
    options.confirmLabel = pick("حذف", "Delete");
    options.confirmColor = kRed;
    options.filledConfirm = false;
    // The answer may come after the table or the cubit is gone, hence the guarded pointers. The
    // username is copied because `user` refers to a value held by the row's connection, which
    // disappears with the row.
    QPointer<DesktopUserTable> self(this);
    const QString username = user.username;
    QPointer<UserCubit> cubit(&m_cubit);
    Prompt::question(this, options, [self, cubit, username](bool confirmed) {
        if (!confirmed || !cubit) return;
        cubit->deleteUser(username);
        // A confirmed deletion is carried out even if the table has closed; only the reload is
        // left out then.
        if (self) cubit->getAllUsers();
    });
}
