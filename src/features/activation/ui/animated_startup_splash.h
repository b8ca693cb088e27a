#pragma once

#include <QWidget>

class ArtworkPanel;
class BrandPanel;
class QVariantAnimation;
class SplashBackground;

// The animated bilingual splash: painted background, brand column (35 %) at
// the reading start and artwork column (65 %).
class AnimatedStartupSplash final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAmbientMs = 20000;
    static constexpr int kProgressMs = 1400;

    explicit AnimatedStartupSplash(bool isArabic, QWidget* parent = nullptr);

    bool isArabic() const { return m_isArabic; }
    // Switches language in place: mirrors the layout, texts and logo.
    void setArabic(bool isArabic);
    // The status line says what the start is busy with from now on.
    void holdStatus(QString (*text)(bool isArabic));

    double ambientValue() const;
    double progressValue() const;
    bool isProgressComplete() const { return m_progressComplete; }
    // What the brand panel's loading line is given: 0.12 + 0.8 x easeOutCubic(progress).
    static double loadingFraction(double progress);

    BrandPanel* brandPanel() const { return m_brand; }
    ArtworkPanel* artworkPanel() const { return m_artwork; }
    SplashBackground* background() const { return m_background; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick();
    void layoutPanels();

    bool m_isArabic;
    bool m_progressComplete = false;
    QVariantAnimation* m_ambient;
    QVariantAnimation* m_progress;
    SplashBackground* m_background;
    BrandPanel* m_brand;
    ArtworkPanel* m_artwork;
};
