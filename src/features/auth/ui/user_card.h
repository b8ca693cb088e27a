#pragma once

#include "core/ui/components/pressable.h"
#include "shared/account/user.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class AnimatedValue;
class QTimer;

// The sizes of the cards for one arrangement.
struct UserCardMetrics {
    int cardWidth = 0;  // 0: the grid's column decides
    int avatar = 0;
    double nameSize = 0;
    double initialSize = 0;
    int verticalPadding = 0;
};

// How the cards of the user area are arranged for a number of users.
struct UserAreaLayout {
    enum class Kind { single, rows, compactRows, grid };
    Kind kind;
    UserCardMetrics metrics;
    int cardSpacing;    // between cards in a row (or grid columns)
    int rowSpacing;     // between rows
    int columns;        // grid only
    double cellAspect;  // grid only: width / height of a cell

    static UserAreaLayout forCount(int users);
};

// Draws a user's avatar: the photo filling the circle, or the initial in
// white on the green gradient.
void paintUserAvatar(QPainter& painter, const QRectF& circle, const QPixmap& photo, const QString& initial,
                     double initialSize);
// The photo of a user when the path is set, the file exists and loads; a null pixmap otherwise.
QPixmap loadUserPhoto(const User& user);
// The first character of the name in upper case, "?" for an empty name.
QString userInitial(const QString& name);

// One user of the login screen: avatar, name and role badge on a glass
// card that lifts on hover, rings on keyboard focus and shrinks when pressed.
class UserCard final : public Pressable {
    Q_OBJECT
public:
    // Room around the face for the lift and the shadow.
    static constexpr int kRoom = 7;
    static constexpr int kEntryMs = 420;
    static constexpr int kEntryStepMs = 70;

    UserCard(const User& user, int index, const UserCardMetrics& metrics, QWidget* parent = nullptr);

    const User& user() const { return m_user; }
    int index() const { return m_index; }
    const UserCardMetrics& metrics() const { return m_metrics; }
    QString initial() const { return userInitial(m_user.name); }
    bool showsPhoto() const { return !m_photo.isNull(); }
    QString roleText() const;
    double badgeTextSize() const { return m_metrics.avatar > 80 ? 11 : 10; }
    int entryDelayMs() const { return kEntryStepMs * m_index; }
    double entryProgress() const;

    // The face's natural height for the metrics (the grid gives its own).
    int naturalFaceHeight() const;
    // The face, without the room around it.
    QRectF faceRect() const;

    bool hasFocusLook() const { return hasFocusRing(); }
    // Border look the card is heading to: focus wins over hover.
    QColor targetBorderColor() const;
    double targetBorderWidth() const { return hasFocusRing() ? 2 : 1; }

signals:
    void chosen(const User& user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void interactionChanged() override;

private:
    User m_user;
    int m_index;
    UserCardMetrics m_metrics;
    QPixmap m_photo;
    AnimatedValue* m_entry;
    AnimatedValue* m_hover;
    AnimatedValue* m_focus;
    AnimatedValue* m_scale;
};

// The cards laid out as the number of users asks: one card, centred rows
// that wrap, or a grid of three columns. Sits in a scroll area; the block is
// centred when it fits.
class UserCardGrid final : public QWidget {
    Q_OBJECT
public:
    explicit UserCardGrid(QWidget* parent = nullptr);

    // Replaces the cards.
    void setUsers(const QList<User>& users);
    const QList<UserCard*>& cards() const { return m_cards; }
    const UserAreaLayout& arrangement() const { return m_layout; }
    // The height the arrangement needs at a width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    // The height available to it (the scroll area's viewport).
    void setViewportHeight(int height);

signals:
    void userChosen(const User& user);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The face rectangles of the cards at a width; their total height.
    QList<QRect> faces(int width, int* height) const;
    void place();

    QList<UserCard*> m_cards;
    UserAreaLayout m_layout;
    int m_viewportHeight = 0;
};
