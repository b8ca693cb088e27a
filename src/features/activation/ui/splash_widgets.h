#pragma once

#include "core/theme/palette.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

class AnimatedValue;
class QTimer;
class QVariantAnimation;

// A plain text line of the splash (Manrope, Almarai for Arabic letters), in
// its own colour whatever the application's style sheet says.
class SplashLabel final : public QLabel {
public:
    SplashLabel(double px, int weight, double spacing, const QColor& color, QWidget* parent);
};

// The painted splash background (SplashBackgroundPainter).
class SplashBackground final : public QWidget {
    Q_OBJECT
public:
    explicit SplashBackground(QWidget* parent = nullptr);
    void setInputs(double t, bool isArabic);
    double t() const { return m_t; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_t = 0;
    bool m_isArabic = false;
};

// The waves at the foot of the brand panel (BottomWavePainter).
class BottomWaves final : public QWidget {
    Q_OBJECT
public:
    explicit BottomWaves(QWidget* parent = nullptr);
    void setInputs(double t, bool isArabic);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_t = 0;
    bool m_isArabic = false;
    bool m_firstFrameAsked = false;
};

// The loading line: a 140 x 2 px track with a fill that grows from the reading start.
class LoadingLine final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTrackWidth = 140;

    explicit LoadingLine(QWidget* parent = nullptr);
    void setProgress(double progress);  // the fill's width animates over 260 ms
    void setComplete(bool complete);
    double targetFillWidth() const;
    double fillWidth() const;
    bool isComplete() const { return m_complete; }
    // The track in widget coordinates (at the reading-start edge).
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    bool m_complete = false;
    AnimatedValue* m_fill;
};

// The logo, breathing once per ambient cycle between 100 % and 101.5 %.
class LogoAnimation final : public QWidget {
    Q_OBJECT
public:
    explicit LogoAnimation(QWidget* parent = nullptr);
    void setLogo(const QPixmap& logo);
    void setAnimationValue(double value);
    double currentScale() const;
    QPixmap logo() const { return m_logo; }
    // Height for a given width, keeping the logo's proportions.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_logo;
    double m_value = 0;
};

// A line of text that cross-fades to its new text over 400 ms.
class CrossFadeText final : public QWidget {
    Q_OBJECT
public:
    explicit CrossFadeText(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setTextColor(const QColor& color);
    void setTextFont(const QFont& font);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_previous;
    QColor m_color = QColor(Palette::kWhite);
    QVariantAnimation* m_fade;
    double m_t = 1;
};

// The brand column: gradient, logo, tagline, loading line, rotating status and footer.
class BrandPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStatusIntervalMs = 3500;

    explicit BrandPanel(bool isArabic, QWidget* parent = nullptr);

    void setArabic(bool isArabic);
    void setAmbient(double value);
    void setProgress(double progress, bool isComplete);

    int statusIndex() const { return m_statusIndex; }
    QString statusText() const;
    QString taglineText() const;
    QString versionText() const;
    LoadingLine* loadingLine() const { return m_line; }
    LogoAnimation* logo() const { return m_logo; }
    // The logo file in use (language logo, or the fallback when that fails to load).
    QString logoPath() const { return m_logoPath; }

    static QString statusMessage(int index, bool isArabic);
    // Shows what the start is busy with in place of the turning messages,
    // for as long as the splash stays.
    void holdStatus(QString (*text)(bool isArabic));

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTexts();
    void loadLogo();
    void fitLogo();

    bool m_isArabic;
    int m_statusIndex = 0;
    QString (*m_heldStatus)(bool isArabic) = nullptr;
    QTimer* m_statusTimer;
    BottomWaves* m_waves;
    LogoAnimation* m_logo;
    QWidget* m_tagline;
    LoadingLine* m_line;
    CrossFadeText* m_status;
    QWidget* m_notice;
    QWidget* m_credit;
    QWidget* m_version;
    QWidget* m_content;
    QString m_logoPath;
    // The colour of each row of the column's gradient, for its height.
    QImage m_groundRows;
};

// The artwork column: the splash picture drifting slightly, under three overlays.
class ArtworkPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ArtworkPanel(bool isArabic, QWidget* parent = nullptr);
    void setInputs(double t, bool isArabic);
    bool hasPicture() const;
    // The picture's horizontal shift in px for the current t.
    double pictureShift() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& pictureFor(const QSize& size);

    double m_t = 0;
    bool m_isArabic;
    QImage m_cache;
    QSize m_cacheSize;
    bool m_firstFrameAsked = false;
};
