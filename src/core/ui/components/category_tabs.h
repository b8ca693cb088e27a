/*
 * A chip is a pressable that paints itself and reports three gestures as signals carrying its
 * name; the strip is a scroll area that holds the category names, the selected one and the
 * callbacks. The name is the key throughout: chips are looked up, selected and reported by name,
 * not by position. Categories and callbacks are set by separate calls, so replacing the list does
 * not require handing the actions over again.
 */
#pragma once

#include "core/ui/components/pressable.h"

#include <QHash>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnimatedValue;
class QHBoxLayout;
class QTimer;

// One pill of the category strip.
class CategoryChip final : public Pressable {
    Q_OBJECT
public:
    CategoryChip(const QString& name, bool selected, const QString& imagePath, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The image is shown when its file exists; otherwise the selected chip shows a check mark.
    bool showsImage() const { return !m_image.isNull(); }
    // Never true together with showsImage(): an image wins even on the selected chip. An
    // unselected chip without an image shows neither.
    bool showsCheck() const { return m_image.isNull() && m_selected; }

    QSize sizeHint() const override;

signals:
    void tapped(const QString& name);
    void doubleTapped(const QString& name);
    void longPressed(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;

    QString m_name;
    bool m_selected;
    // Null stands for no image. Both showsImage() and showsCheck() read it, so no second flag has
    // to be kept in step.
    QPixmap m_image;
    AnimatedValue* m_selection;
    QTimer* m_longPress;
    bool m_longPressFired = false;
};

// The horizontal, scrolling strip of category chips (44 px high); with no
// categories it takes no space at all.
class CategoryTabs final : public QScrollArea {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString&)> onSelected;
        std::function<void(const QString&)> onLongPress;  // optional
        std::function<void(const QString&)> onDoubleTap;  // optional
    };

    explicit CategoryTabs(QWidget* parent = nullptr);

    void setCategories(const QStringList& categories, const QString& selected,
                       const QHash<QString, QString>& categoryImages = {});
    void setSelected(const QString& selected);
    // Replaces the whole set: a callback left empty in the new actions is gone, not kept from the
    // old ones.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    QList<CategoryChip*> chips() const;
    CategoryChip* chip(const QString& name) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 44;

private:
    QWidget* m_strip;
    QHBoxLayout* m_row;
    QStringList m_categories;
    QString m_selected;
    Actions m_actions;
};
