#pragma once

#include <QWidget>

#include <cstdint>

/**
 * The "Create Note" window, for desktops without a notification area: a small permanent
 * window that asks for a new note when it is double-clicked (or when Enter or Space is
 * pressed on it). The user cannot close it; its owner deletes it. It appears as soon as
 * it is constructed, wholly inside the available area with the frame the window manager
 * gives it.
 *
 * A note of the program that lies over it (a reduced note dragged into its corner) is
 * never hidden behind it: while one does, the window gives up staying on top and goes
 * under the note; it takes its place on top again when no note covers it.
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

    /** True while a note lies over the window and it has stepped under it. */
    bool GivesWay() const { return m_bGivesWay; }

signals:
    /** The user asked for a new note. */
    void CreateNoteRequested();
    /** A right press asked for the program's menu, to open at global. */
    void MenuRequested(const QPoint& global);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog(int32_t bOnTop, int nLeft, int nTop);
    /** Where the frame of the size goes: the saved place or the corner, pulled inside. */
    QPoint Place(const QSize& frame) const;
    /** Steps under a note that covers the window, or back on top when none does. */
    void UpdateGiveWay();

    bool m_bHasSavedPos = false;
    QPoint m_ptSaved;
    bool m_bGivesWay = false;
};
