#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The store's logo: the file the store settings name when it exists and
// loads, the built-in logo otherwise.
class AppLogo final : public QWidget {
    Q_OBJECT
public:
    AppLogo(int width, int height, Qt::AspectRatioMode fit = Qt::KeepAspectRatio, QWidget* parent = nullptr);

    static QString builtInLogoPath();

    // Fed from the store settings whenever they change; empty before they load.
    void setStoreLogoPath(const QString& path);
    bool showsBuiltInLogo() const { return m_builtIn; }
    QPixmap pixmap() const { return m_pixmap; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _buildAssetLogo();

    QSize m_size;
    Qt::AspectRatioMode m_fit;
    QPixmap m_pixmap;
    bool m_builtIn = true;
};
