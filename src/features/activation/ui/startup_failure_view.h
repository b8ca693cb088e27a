#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
struct StoreOpenFailure;

// What the start screen shows in place of the splash when the store could
// not be opened: the cause and what to do, in Arabic and in English at once
// (the interface language is kept in the store that could not be read), the
// file or folder concerned, and a button that closes the application.
class StartupFailureView final : public QWidget {
    Q_OBJECT
public:
    explicit StartupFailureView(const StoreOpenFailure& failure, QWidget* parent = nullptr);

    QString arabicText() const;   // title and explanation
    QString englishText() const;  // title and explanation
    // The paths shown, the file or folder the cause is about first.
    QStringList pathTexts() const;
    QPushButton* closeButton() const { return m_close; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_arabicTitle;
    QLabel* m_arabicText;
    QLabel* m_englishTitle;
    QLabel* m_englishText;
    QList<QLabel*> m_paths;
    QPushButton* m_close;
};
