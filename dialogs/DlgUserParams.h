#pragma once

#include "DlgSingle.h"

#include <QString>

#include <cstdint>

class CSettings;
class QLineEdit;

/**
 * "User parameters": adds a user to the local user cache, or changes the short name and
 * real name of a cached one. Works on the cache only; the user list of the shared folder
 * is not touched. Only one can be open at a time.
 */
class CDlgUserParams : public CDlgSingle
{
    Q_OBJECT
public:
    /** settings holds the registry with the user cache. */
    explicit CDlgUserParams(CSettings& settings, QWidget* parent = nullptr);

    /** 1 to add a user, 0 to change the one named m_strName. */
    int32_t m_nAddMode = 1;
    /** In change mode the name to change; after OK the resulting name; empty after Cancel. */
    QString m_strName;
    /** The name the dialog was opened with (change mode). */
    QString m_strPreviousName;
    /** The real name as typed. */
    QString m_strRealName;

    /** 1 while an accepted user parameters dialog is open, program-wide. */
    static int32_t& s_bOpen;

    static constexpr int kMaxName = 8;
    static constexpr int kMaxRealName = 50;

    /** OK: checks both fields and writes the cache; a refused field keeps it open. */
    void accept() override;
    void reject() override;

private:
    void OnInitDialog() override;

    CSettings& m_settings;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pRealName = nullptr;
};
