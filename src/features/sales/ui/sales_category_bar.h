/*
 * Declares the category chip and the bar that creates, selects and replaces the chips. The bar
 * keeps the selected name apart from the chips, so the selection outlives a rebuild, and it
 * reports taps through a single callback rather than a signal.
 */
#pragma once

#include "core/ui/components/pressable.h"

#include <QMap>
#include <QPixmap>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QHBoxLayout;

// One chip of the sales screen's category bar.
class SalesCategoryChip final : public Pressable {
    Q_OBJECT
public:
    SalesCategoryChip(const QString& name, const QString& imagePath, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    QString labelText() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animate = true);
    bool showsImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override;

signals:
    void tapped(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QPixmap m_image;
    bool m_selected = false;
    // Progress between the unselected and selected colours, 0 to 1; m_selected holds the state it
    // is heading for.
    AnimatedValue* m_selection;
};

// The sideways-scrolling bar of category chips above the product grid.
class SalesCategoryBar final : public QScrollArea {
    Q_OBJECT
public:
    explicit SalesCategoryBar(QWidget* parent = nullptr);

    // Rebuilt only when the names or pictures change.
    void setCategories(const QStringList& names, const QMap<QString, std::optional<QString>>& images);
    void setSelected(const QString& name);
    // Replaces the earlier callback. While it is empty, taps do nothing.
    void setOnTap(std::function<void(const QString&)> onTap) { m_onTap = std::move(onTap); }
    void retranslate();

    // The list is a copy but the chips belong to the bar; a rebuild deletes them, so callers
    // should not hold on to the pointers.
    QList<SalesCategoryChip*> chips() const { return m_chips; }
    SalesCategoryChip* chip(const QString& name) const;

private:
    QWidget* m_strip;
    QHBoxLayout* m_row;
    QStringList m_names;
    // Kept with m_names to tell whether setCategories has anything new to build.
    QMap<QString, QString> m_imagePaths;
    QString m_selected;
    QList<SalesCategoryChip*> m_chips;
    std::function<void(const QString&)> m_onTap;
};
