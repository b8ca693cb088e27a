#pragma once

// A screen with test hooks of each kind among members that are fine.
class AScreen : public QWidget {
    Q_OBJECT
    // Private by default: a helper may keep its underscore.
    void _layoutRows();

public:
    explicit AScreen(QWidget* parent = nullptr);
    int rowCount() const { return _countRows(); }
    QString _peekTitle() const;
    static void resetCacheForTests();
    // _commentedOut() names no member.

    struct Row {
        int _unusedField = 0;
        QString _rowText() const;
    };

signals:
    void _rowsChanged();

protected:
    void _paintRows();

public slots:
    void refresh() {
        if (m_dirty) {
            _layoutRows();
        }
    }

private:
    int _countRows() const;
    void setStateForTests(int state);
    friend class AScreenTestAccess;
    bool m_dirty = false;
};

enum class AKind { _first, _second };
