#pragma once

#include "core/ui/components/pressable.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class QPushButton;

// The square picture tile of the catalogue's forms. Without a picture (no
// path, or no file at it) it invites the user to add one; with one it shows
// the picture cropped to fill, and a small red button that removes it.
class ProductImageTile final : public Pressable {
    Q_OBJECT
public:
    explicit ProductImageTile(int side, QWidget* parent = nullptr);

    void setPath(const std::optional<QString>& path);
    bool showsPicture() const { return !m_picture.isNull(); }
    QPushButton* removeButton() const { return m_remove; }
    QString hintText() const { return m_hint; }

signals:
    void pickRequested();
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeRemoveButton();

    QPixmap m_picture;
    QPushButton* m_remove;
    QString m_hint;
};
