#pragma once

#include "alarm/DateTime.h"
#include "DlgSingle.h"

#include <QString>

#include <cstdint>

class QLabel;

/**
 * "Infos": shows a note's author, the path and name of its text file and the moment it
 * was created or received, with fixed facts about the program and its help. The caller
 * sets the three members from the note and runs it; the result means nothing. Only one
 * can be open at a time; a second one is refused with a message and ends as cancelled
 * without being shown.
 */
class CDlgInfos : public CDlgSingle
{
    Q_OBJECT
public:
    explicit CDlgInfos(QWidget* parent = nullptr);

    /** The note's author (the user who wrote or sent it). */
    QString m_strAuthor;
    /** Full path and file name of the note's text file. */
    QString m_strTextPath;
    /** When the note was created or received; may be invalid (shown empty). */
    CDateTime m_dtMoment;

    /** 1 while an accepted information dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** "&Close". */
    void accept() override;
    /** Escape (through the hidden cancel button). */
    void reject() override;

private:
    void OnInitDialog() override;

    QLabel* m_pAuthor = nullptr;
    QLabel* m_pTextPath = nullptr;
    QLabel* m_pMoment = nullptr;
};
