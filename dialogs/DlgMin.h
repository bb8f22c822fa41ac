#pragma once

#include <QWidget>

#include <cstdint>

/**
 * The "Create Note" window, for desktops without a notification area: a small permanent
 * window that asks for a new note when it is double-clicked (or when Enter or Space is
 * pressed on it). The user cannot close it; its owner deletes it. It appears as soon as
 * it is constructed.
 */
class CDlgMin : public QWidget
{
    Q_OBJECT
public:
    /** Window size. */
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 72;
    /** The icon size the saved-position rule measures with. */
    static constexpr int kIconSize = 32;
    /** "IconPos_Left" when no position was saved. */
    static constexpr int kNoPosition = -100;

    /**
     * bOnTop is "AddIconOnTop"; nLeft, nTop are "IconPos_Left" and "IconPos_Top".
     * strIcon is the window's icon; the program icon stands in when it cannot be read.
     */
    CDlgMin(int32_t bOnTop, int nLeft, int nTop, QWidget* parent = nullptr,
            const QString& strIcon = QStringLiteral(":/res/icons/6543-32.png"));

    /**
     * True when a saved position can be used on a desktop of the given geometry: the icon
     * may hang over an edge by less than its size less 5 pixels.
     */
    static bool IsIconPosUsable(int nLeft, int nTop, const QRect& rcDesktop,
                                int nIconSize = kIconSize);

    /** Stays above other windows when bOnTop is non-zero; changes only the stacking. */
    void SetOnTop(int32_t bOnTop);

signals:
    /** The user asked for a new note. */
    void CreateNoteRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog(int32_t bOnTop, int nLeft, int nTop);
};
