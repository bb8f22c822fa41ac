#pragma once

#include "alarm/DateTime.h"

#include <QDialog>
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
class CDlgInfos : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgInfos(QWidget* parent = nullptr);
    ~CDlgInfos() override;

    /** The note's author (the user who wrote or sent it). */
    QString m_strAuthor;
    /** Full path and file name of the note's text file. */
    QString m_strTextPath;
    /** When the note was created or received; may be invalid (shown empty). */
    CDateTime m_dtMoment;
    /** 1 when this instance was refused because another one was open. */
    int32_t m_bRefused = 0;

    /** 1 while an accepted information dialog is open, program-wide. */
    static int32_t s_bOpen;

    /** Runs the dialog modally; a refused dialog returns Rejected at once. */
    int exec() override;
    void setVisible(bool visible) override;
    /** "&Close". */
    void accept() override;
    /** Escape (through the hidden cancel button). */
    void reject() override;

private:
    /** False when this instance is refused (and has already ended as cancelled). */
    bool OnInitDialog();
    void ReleaseOpenFlag();

    QLabel* m_pAuthor = nullptr;
    QLabel* m_pTextPath = nullptr;
    QLabel* m_pMoment = nullptr;
    bool m_bInitialised = false;
    bool m_bHoldsFlag = false;
};
