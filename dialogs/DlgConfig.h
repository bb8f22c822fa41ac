#pragma once

#include "DialogHost.h"
#include "DlgSingle.h"

#include <QString>

#include <cstdint>
#include <functional>

class CSettings;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

/**
 * "Plumtak Configuration": the general options: attraction between notes and its
 * distances, the note count display, and how notes are created with the options of the
 * "Add Note" icon window, and the desktop options: starting at login and desktop
 * notifications. Every option is written to the registry, and its copy in the
 * settings updated, when the user confirms with OK. Only one can be open at a time; a
 * second one is refused with a message and ends as cancelled without being shown.
 *
 * With a host, OK also starts or stops its note-count timer and changes the stacking of
 * its icon window at once.
 */
class CDlgConfig : public CDlgSingle
{
    Q_OBJECT
public:
    /**
     * settings holds the options and the registry they are written to; host, when given,
     * applies at once what OK changed.
     */
    CDlgConfig(CSettings& settings, CDialogHost* host, QWidget* parent = nullptr);
    explicit CDlgConfig(CSettings& settings, QWidget* parent = nullptr)
        : CDlgConfig(settings, nullptr, parent)
    {
    }
    /** The main window: its settings, and itself as the host. */
    template <class T, std::enable_if_t<kIsSettingsAndDialogHost<T>, int> = 0>
    explicit CDlgConfig(T& main, QWidget* parent = nullptr) : CDlgConfig(main, &main, parent)
    {
    }

    /** The horizontal distance as shown at initialisation. */
    QString m_strXAttrac;
    /** The vertical distance as shown at initialisation. */
    QString m_strYAttrac;
    /** The creation method chosen: 0 the Alt+² key, 1 the "Add Note" icon. */
    int16_t m_nAddNoteMethode = 0;

    /**
     * Called once OK has stored the options and ended the dialog: the notes recompute
     * their reduced rectangles and attraction zones with the new distances.
     */
    std::function<void()> m_fnAfterOk;

    /** 1 while an accepted configuration dialog is open, program-wide. */
    static int32_t& s_bOpen;

    /** Attraction distances accepted with attraction on. */
    static constexpr int kMinAttrac = 1;
    static constexpr int kMaxAttrac = 2000;
    /** What an out-of-range distance becomes with attraction off. */
    static constexpr int16_t kFallbackXAttrac = 50;
    static constexpr int16_t kFallbackYAttrac = 20;

    /** OK: stores the options; a refused distance leaves the dialog open. */
    void accept() override;
    void reject() override;

private:
    void OnInitDialog() override;
    /**
     * Stores one distance when its text was changed; false (the dialog stays open) when
     * it is out of range with attraction on.
     */
    bool StoreDistance(QLineEdit* edit, const QString& shown, const QString& name, int16_t fallback,
                       int16_t* value);
    void StoreCreationMethod();
    /** The desktop options: the login autostart entry and the desktop notifications. */
    void StoreDesktopOptions();
    void OnKeyMethod();
    void OnIconMethod();
    void SetIconOptionsEnabled(bool enabled);
    void WriteDword(const QString& name, uint32_t value);

    CSettings& m_settings;
    CDialogHost* m_pHost = nullptr;
    QCheckBox* m_pAttraction = nullptr;
    QLineEdit* m_pXAttrac = nullptr;
    QLineEdit* m_pYAttrac = nullptr;
    QCheckBox* m_pDisplayNbNotes = nullptr;
    QGroupBox* m_pCreateGroup = nullptr;
    QRadioButton* m_pKeyMethod = nullptr;
    QRadioButton* m_pIconMethod = nullptr;
    QGroupBox* m_pIconGroup = nullptr;
    QCheckBox* m_pIconOnTop = nullptr;
    QCheckBox* m_pSaveIconPos = nullptr;
    QCheckBox* m_pStartAtLogin = nullptr;
    QCheckBox* m_pDesktopNotifications = nullptr;
};
