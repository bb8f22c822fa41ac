#pragma once

#include "DialogHost.h"
#include "DlgSingle.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class CSettings;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

/**
 * "Send this note to ...": the recipients picked from the user cache and the options of
 * one send. It also keeps the cache (add, change, delete, rescan from the shared folder),
 * opens the user's own configuration behind the personal code, and hands the note to the
 * mail program. "&Send" stores the options as the defaults of the next send and ends
 * with OK; the caller then sends to m_aChosenNames. Only one can be open at a time.
 *
 * With a host, a confirmed configuration also stops and restarts its scan of the shared
 * folder at the new period.
 */
class CDlgSendNote : public CDlgSingle
{
    Q_OBJECT
public:
    /** host, when given, scans the shared folder and is told of a changed configuration. */
    CDlgSendNote(CSettings& settings, CDialogHost* host, QWidget* parent = nullptr);
    explicit CDlgSendNote(CSettings& settings, QWidget* parent = nullptr)
        : CDlgSendNote(settings, nullptr, parent)
    {
    }
    /** The main window: its settings, and itself as the host. */
    template <class T, std::enable_if_t<kIsSettingsAndDialogHost<T>, int> = 0>
    explicit CDlgSendNote(T& main, QWidget* parent = nullptr) : CDlgSendNote(main, &main, parent)
    {
    }

    /** The recipients chosen on "&Send", in list order. */
    QStringList m_aChosenNames;
    int16_t m_nChosenNames = 0;
    /** The one name selected while exactly one is; used by Delete and Infos / Modify. */
    QString m_strCurrentName;
    int32_t m_bKeepLocalCopy = 1;
    int32_t m_bNotifyWhenReceived = 1;
    int32_t m_bNotifyWhenRead = 0;
    int32_t m_bSendWithBackground = 0;
    int32_t m_bConfidential = 0;
    /** Seconds the note shows at its recipient: -1 not temporary, -2 no positive number. */
    int16_t m_nDisplaySeconds = -1;

    /** The note's title and text, for the e-mail. */
    QString m_strResume;
    QTextEdit* m_pTextChild = nullptr;

    /** 1 while an accepted send dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** The mail buffer of the e-mail body, its terminating zero included. */
    static constexpr int kMailBodyBytes = 4096;
    /** The message shown where no program on the desktop takes mail links. */
    static QString NoMailProgramText();

    /** "&Send": checks the seconds, stores the options, takes the chosen names. */
    void accept() override;
    void reject() override;

private:
    void OnInitDialog() override;
    void FillList();
    void OnSelectionChanged();
    void SetSelectionButtons(bool deleteAndModify, bool send);
    void ConfidentialOrReadRule();
    void DisplayOnlyRule();
    void OnSecondsChanged();
    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnRescan();
    void OnYourConfig();
    void OnMail();
    void SetListEnabled(bool enabled);
    int16_t SecondsTyped() const;
    void StoreDword(int32_t* setting, int32_t value, const char* name);

    CSettings& m_settings;
    CDialogHost* m_pHost = nullptr;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pModify = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pRescan = nullptr;
    QCheckBox* m_pNotifyReceived = nullptr;
    QCheckBox* m_pNotifyRead = nullptr;
    QCheckBox* m_pKeepCopy = nullptr;
    QCheckBox* m_pConfidential = nullptr;
    QCheckBox* m_pDisplayOnly = nullptr;
    QLineEdit* m_pSeconds = nullptr;
    QCheckBox* m_pWithBackground = nullptr;
    QPushButton* m_pSend = nullptr;
};
