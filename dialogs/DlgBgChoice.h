#pragma once

#include "DlgSingle.h"

#include <cstdint>

class CSettings;
class QPushButton;
class QRadioButton;
class QWidget;

/**
 * "Background choice": chooses one note's background, none or a solid colour, and can
 * store the choice as the program-wide default background ("Style" and "Color") or load
 * that default back. The caller gives the note's background in m_nBgKind and m_crBg and,
 * when the dialog ends with OK, finds the note's new background there. Only one can be
 * open at a time; a second one is refused with a message and ends as cancelled without
 * being shown.
 */
class CDlgBgChoice : public CDlgSingle
{
    Q_OBJECT
public:
    /** settings holds the default background and the registry it is stored in. */
    explicit CDlgBgChoice(CSettings& settings, QWidget* parent = nullptr);

    /**
     * In: the note's background kind (0 none, 1 its own colour, 100 follow the default).
     * Out, after OK: the note's new kind; 100 when the choice is the default's and the
     * default was loaded or stored in this dialog.
     */
    int16_t m_nBgKind = 1;
    /** In: the note's colour; out, after OK: the colour chosen (whatever the kind). */
    uint32_t m_crBg = 0;

    /** 1 once the default background has been loaded or stored in this dialog. */
    int32_t m_bDefaultLoaded = 0;
    /** The kind shown: 0 none, 1 colour. */
    int16_t m_nKind = 0;
    /** The colour shown in the sample. */
    uint32_t m_crColor = 0;
    /**
     * 1 once "Use as &default config" has stored a new default in this dialog: the notes
     * that follow the default need a repaint even when the dialog is then cancelled.
     */
    int32_t m_bDefaultStored = 0;

    /** 1 while an accepted background dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** OK: gives the note its new background. */
    void accept() override;
    /** Cancel: the note is not changed (a stored default stays stored). */
    void reject() override;

protected:
    /** Paints the colour sample, whatever the radio buttons say. */
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog() override;
    void OnSelection();
    void OnUseAsDefault();
    void OnGetDefault();
    void CheckKind(int16_t kind);

    CSettings& m_settings;
    QRadioButton* m_pNone = nullptr;
    QRadioButton* m_pColor = nullptr;
    QWidget* m_pSample = nullptr;
    QPushButton* m_pGetDefault = nullptr;
};
