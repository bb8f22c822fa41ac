#pragma once

#include "DlgSingle.h"

#include <QRect>

#include <cstdint>

class QLineEdit;
class QPushButton;

/**
 * "Note resume...": asks for a note's resume, the one-line title of its caption bar. Only
 * one can be open at a time; a second one is refused with a message and ends as
 * cancelled without being shown. It places itself just above (or below) its note.
 */
class CDlgResume : public CDlgSingle
{
    Q_OBJECT
public:
    explicit CDlgResume(QWidget* parent = nullptr);

    /** In: the note's current resume; out: the resume typed (never empty, no comma). */
    QString m_strResume;
    /** 1 while the note is being created: "&Cancel creation" is then enabled. */
    int32_t m_bAllowCancel = 0;
    /**
     * The owner note's window rectangle (frame included), in screen pixels. When it is
     * not set, the parent's window is used; with neither, the dialog is not moved.
     */
    QRect m_rcOwner;

    /** 1 while an accepted title dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** The longest resume. */
    static constexpr int kMaxResume = 29;

    /**
     * Where a dialog of the given frame size goes for an owner rectangle: centred on it,
     * 5 pixels above it, or 5 pixels below it when above would leave the desktop, and
     * kept within the desktop's width.
     */
    static QPoint PlaceNearOwner(const QRect& rcOwner, const QSize& size, const QRect& rcDesktop);

    void setVisible(bool visible) override;
    /** OK: takes the resume typed, or refuses a comma and stays open. */
    void accept() override;
    /** Cancel, also "&Cancel creation". */
    void reject() override;

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void OnInitDialog() override;
    void PlaceDialog();
    void PlaceAgainIfFrameChanged();

    QLineEdit* m_pResume = nullptr;
    QPushButton* m_pCancel = nullptr;
    // The frame size the dialog was placed with: the window frame is often known only
    // once the window is on the screen, and then the placement is done again once.
    QSize m_sizePlaced;
    bool m_bPlacePending = false;
};
