#pragma once

#include <QPoint>

class CColorMenu;
class CRegistry;
class CRtfEdit;
class QAction;
class QMenu;
class QWidget;
struct SCharFormat;
struct SParaFormat;

/**
 * The formatting menu of a note's text: a context menu with its colour submenu, which
 * the text child owns. The item states are set anew from a text child before each
 * showing; a chosen command works on that child's selection.
 *
 * Every item carries its command id as its action's data.
 */
class CFormatMenu
{
public:
    /** Command ids of the menu. */
    enum ECommand : int
    {
        ID_BOLD = 300,
        ID_ITALIC = 301,
        ID_UNDERLINE = 302,
        ID_STRIKE = 303,
        ID_FONT = 304,
        ID_LOAD_RTF = 306,
        ID_SAVE_RTF = 307,
        ID_PRINT = 309,
        ID_STORE_DEFAULT_FONT = 310,
        ID_USE_DEFAULT_FONT = 311,
        ID_CENTERED = 312,
        ID_SELECT_BACKGROUND = 320,
        ID_BULLET = 321,
        ID_TEXT_COLOR = 500,
        ID_CUT = 600,
        ID_COPY = 601,
        ID_PASTE = 602,
        ID_FIRST_COLOR = 0x7000,
        ID_LAST_COLOR = 0x700F,
    };

    /** The paragraph offset a new bullet gets when its paragraph has none, in twips. */
    static constexpr int BULLET_OFFSET = 250;

    CFormatMenu();
    /** The menus go once no event loop runs inside them any more. */
    ~CFormatMenu();
    CFormatMenu(const CFormatMenu&) = delete;
    CFormatMenu& operator=(const CFormatMenu&) = delete;

    /**
     * The right press of a text child at globalPos: sets the item states from the child,
     * shows the menu there and runs the command chosen (registry holds the DefaultFont
     * key). Returns when the menu has closed and the command has run.
     */
    void Run(CRtfEdit& edit, CRegistry& registry, const QPoint& globalPos);

    /** Sets the enabled and checked states of the items for edit's selection and text. */
    void UpdateStates(const CRtfEdit& edit);

    /**
     * Runs one command of the menu on edit's selection, without showing the menu. Returns
     * false for an id that is not a command of the menu (nothing done).
     */
    bool Exec(CRtfEdit& edit, CRegistry& registry, int commandId);

    /** True while a font dialog of any text child is open. */
    static bool IsFontDialogOpen();

    QMenu* Menu() const { return m_pMenu; }
    CColorMenu* ColorMenu() const { return m_pColorMenu; }
    /** The item of a command id, the colour items included; null for an unknown id. */
    QAction* Action(int commandId) const;

private:
    void Build();
    void AddCommand(int stringId, int commandId);
    void AddSeparator();

    /** The font dialog for cf; true, and cf set from the choice, on OK. */
    bool ChooseFontAndApply(CRtfEdit& edit, SCharFormat& cf);
    void StoreDefaultFont(CRegistry& registry, const SCharFormat& cf, const SParaFormat& pf);
    /**
     * "Select back&ground...": the text child tells its note, from the event loop after
     * the command, where the pointer is in the note's coordinates.
     */
    void SelectBackground(CRtfEdit& edit);

    QMenu* m_pMenu = nullptr;
    CColorMenu* m_pColorMenu = nullptr;
};
