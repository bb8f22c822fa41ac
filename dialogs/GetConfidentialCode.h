#pragma once

#include "DlgSingle.h"

#include <cstdint>

class CSettings;
class QLabel;
class QLineEdit;

/**
 * "Enter your confidential code...": asks for the user's personal code before a locked
 * note opens or the user's configuration is changed. OK with the right code closes it
 * accepted; OK with a wrong one keeps it open with the entry selected and a line saying
 * that the code is wrong, until the right code or Cancel. The caller takes the code as
 * given when exec() returns Accepted and m_bAccepted is 1. A user without a code is accepted with
 * an empty field. Only one can be open at a time; a second one is refused with a message and ends
 * as cancelled without being shown.
 */
class CGetConfidentialCode : public CDlgSingle
{
    Q_OBJECT
public:
    /** settings holds the personal code the entry is checked against. */
    explicit CGetConfidentialCode(CSettings& settings, QWidget* parent = nullptr);

    /** 1 when OK was pressed with the right code. */
    int32_t m_bAccepted = 0;

    /** 1 while an accepted code dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** The longest code. */
    static constexpr int kMaxCode = 8;

    /** OK: checks the code typed; closes when it is right, says so when it is not. */
    void accept() override;
    void reject() override;

private:
    void OnInitDialog() override;

    CSettings& m_settings;
    QLineEdit* m_pCode = nullptr;
    QLabel* m_pWrong = nullptr;
};
