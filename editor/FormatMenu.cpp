/*
 * Builds a text child's right-click menu once, then sets its ticks and enabled items from that
 * child's selection before each showing. The command id kept in each action's data links the
 * parts: Build stores it, Action searches by it, and Run passes the chosen one to Exec. Exec reads
 * the selection's character and paragraph formats, changes the wanted fields and masks, and writes
 * them back over the same selection. Two things are shared by all menus: the paragraph record and
 * the flag that lets only one font dialog open. Menus and dialogs run their own event loops, so
 * the child is watched through a QPointer across them.
 */
#include "FormatMenu.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"
#include "editor/ColorMenu.h"
#include "editor/RtfEdit.h"
#include "platform/FontDialog.h"
#include "platform/Registry.h"
#include "settings/RegKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace {

/** The font dialog's logical units are 15 twips; the division keeps its sign rule. */
constexpr int32_t kTwipsPerLogicalUnit = -15;

/** Set while a font dialog is open anywhere in the program. */
bool g_bFontDialogOpen = false;

/** The shared paragraph record, read from edit's selected paragraphs. */
SParaFormat& ReadSharedParaFormat(const CRtfEdit& edit)
{
    // One static record serves every caller, so a later read overwrites what an earlier reference
    // shows. The size and mask are set again each time because commands change the mask.
    SParaFormat& pf = CRtfEdit::SharedParaFormat();
    pf.cbSize = sizeof(SParaFormat);
    pf.dwMask = PFM_READ_MASK;
    edit.GetParaFormat(pf);
    return pf;
}

// A selection that mixes bulleted and plain paragraphs reads without the numbering bit and counts
// as not bulleted, so the bullet command then gives a bullet to all of it.
bool HasBullet(const SParaFormat& pf)
{
    return (pf.dwMask & PFM_NUMBERING) && pf.wNumbering == PFN_BULLET;
}

} // namespace

CFormatMenu::CFormatMenu()
{
    Build();
}

CFormatMenu::~CFormatMenu()
{
    // The text child may go while its menu is open (its note closed by a timer): the
    // menus stay until the event loop they run is over.
    m_pMenu->deleteLater();
    // QMenu::addMenu does not take ownership of a submenu, so the colour menu needs its own
    // deletion.
    m_pColorMenu->deleteLater();
}

bool CFormatMenu::IsFontDialogOpen()
{
    return g_bFontDialogOpen;
}

// The id stored here is the item's only identity: Action finds the item by it and Run hands it to
// Exec.
void CFormatMenu::AddCommand(int stringId, int commandId)
{
    QAction* action = m_pMenu->addAction(LoadString(stringId));
    action->setData(commandId);
}

void CFormatMenu::AddSeparator()
{
    m_pMenu->addSeparator();
}

void CFormatMenu::Build()
{
    m_pMenu = new QMenu;
    m_pMenu->setObjectName(QStringLiteral("FormatMenu"));
    // The name the menu's window has on the display, for window lists and assistive tools.
    m_pMenu->setWindowTitle(QCoreApplication::translate("CFormatMenu", "Formatting"));
    // Created without a parent, like the main menu, so the destructor has to dispose of both.
    m_pColorMenu = new CColorMenu;
    m_pColorMenu->setObjectName(QStringLiteral("ColorMenu"));

    AddCommand(57635, ID_CUT);
    AddCommand(57634, ID_COPY);
    AddCommand(57637, ID_PASTE);
    AddSeparator();
    AddCommand(50013, ID_BULLET);
    AddSeparator();
    AddCommand(50000, ID_BOLD);
    AddCommand(50001, ID_ITALIC);
    AddCommand(50002, ID_UNDERLINE);
    AddCommand(50003, ID_STRIKE);
    m_pColorMenu->setTitle(LoadString(50012));
    // The submenu's own entry gets an id so that Action can find it. Exec has no case for
    // ID_TEXT_COLOR and returns false for it.
    m_pMenu->addMenu(m_pColorMenu)->setData(int(ID_TEXT_COLOR));
    AddCommand(50004, ID_USE_DEFAULT_FONT);
    AddCommand(50005, ID_CENTERED);
    AddSeparator();
    AddCommand(50006, ID_FONT);
    AddCommand(50007, ID_STORE_DEFAULT_FONT);
    AddSeparator();
    AddCommand(50008, ID_LOAD_RTF);
    AddCommand(50009, ID_SAVE_RTF);
    AddCommand(50010, ID_PRINT);
    AddSeparator();
    AddCommand(50011, ID_SELECT_BACKGROUND);

    // These are the items UpdateStates ticks. An action shows a tick only when it is checkable, so
    // a new toggle command has to be added here too.
    for (int id : {ID_BOLD, ID_ITALIC, ID_UNDERLINE, ID_STRIKE, ID_BULLET, ID_CENTERED})
        Action(id)->setCheckable(true);

    m_pColorMenu->AppendColorItems();
}

// Ids from 0x7000 to 0x700F are looked up in the colour menu, all others in the main menu.
// Separators are skipped because their missing data would read as id 0. The callers here use the
// result without a null check, so each id they name must have been added by Build.
QAction* CFormatMenu::Action(int commandId) const
{
    const QMenu* menu = commandId >= ID_FIRST_COLOR && commandId <= ID_LAST_COLOR
                            ? static_cast<const QMenu*>(m_pColorMenu)
                            : m_pMenu;
    const QList<QAction*> actions = menu->actions();
    const auto it = std::find_if(actions.cbegin(), actions.cend(), [commandId](const QAction* a) {
        return !a->isSeparator() && a->data().toInt() == commandId;
    });
    return it != actions.cend() ? *it : nullptr;
}

void CFormatMenu::UpdateStates(const CRtfEdit& edit)
{
    const SCharFormat cf = edit.GetCharFormat();
    const SCharRange sel = edit.GetSel();

    const bool selected = sel.cpMin != sel.cpMax;
    Action(ID_CUT)->setEnabled(selected);
    Action(ID_COPY)->setEnabled(selected);
    // The clipboard may hand back no data object at all, hence the null test before the text test.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    Action(ID_PASTE)->setEnabled(clip && clip->hasText());

    Action(ID_BOLD)->setChecked(cf.dwEffects & CFE_BOLD);
    Action(ID_ITALIC)->setChecked(cf.dwEffects & CFE_ITALIC);
    Action(ID_UNDERLINE)->setChecked(cf.dwEffects & CFE_UNDERLINE);
    Action(ID_STRIKE)->setChecked(cf.dwEffects & CFE_STRIKEOUT);

    // The flag is program-wide, so a font dialog opened from one child also disables this item in
    // another child's menu.
    Action(ID_FONT)->setEnabled(!g_bFontDialogOpen);

    const SParaFormat& pf = ReadSharedParaFormat(edit);
    Action(ID_BULLET)->setChecked(HasBullet(pf));
    Action(ID_CENTERED)->setChecked(pf.wAlignment == PFA_CENTER);
}

// The states are set before the menu opens, while the command reads the selection again in Exec.
// Closing the menu without a choice gives a null action and nothing runs.
void CFormatMenu::Run(CRtfEdit& edit, CRegistry& registry, const QPoint& globalPos)
{
    UpdateStates(edit);
    QPointer<CRtfEdit> guard(&edit);
    const QAction* chosen = m_pMenu->exec(globalPos);
    // The child may have gone while the menu was open (its note closed by a timer).
    if (chosen && guard)
        Exec(edit, registry, chosen->data().toInt());
}

// Commands that change formatting set apply and leave in cf.dwMask the attributes to write; the
// shared tail then restores the selection and applies them. The other commands act on the child
// directly and leave apply false.
bool CFormatMenu::Exec(CRtfEdit& edit, CRegistry& registry, int commandId)
{
    const SCharRange saved = edit.GetSel();
    SCharFormat cf = edit.GetCharFormat();
    // What is uniform over the selection; the record's mask becomes the attributes to set.
    const uint32_t uniform = cf.dwMask;
    cf.dwMask = 0;
    SParaFormat& pf = ReadSharedParaFormat(edit);

    bool apply = false;
    switch (commandId) {
    case ID_BOLD:
    case ID_ITALIC:
    case ID_UNDERLINE:
    case ID_STRIKE: {
        // The four ids run in the same order as the effect bits: ID_UNDERLINE is 302, so the shift
        // is 2 and the bit is 4. Renumbering these commands would switch the wrong effect.
        const uint32_t effect = 1u << (commandId - ID_BOLD);
        // An effect uniform over the selection is flipped; a mixed one is switched on everywhere,
        // so a second use of the command then removes it.
        if (uniform & effect)
            cf.dwEffects ^= effect;
        else
            cf.dwEffects |= effect;
        cf.dwMask = effect;
        apply = true;
        break;
    }
    case ID_FONT: {
        QPointer<CRtfEdit> guard(&edit);
        apply = ChooseFontAndApply(edit, cf);
        // The dialog runs an event loop in which the child can be destroyed. The command still
        // counts as handled, but edit must not be touched again.
        if (!guard)
            return true;
        break;
    }
    case ID_LOAD_RTF:
        edit.LoadText(QString(), CRtfEdit::Plain);
        edit.show();
        break;
    case ID_SAVE_RTF:
        edit.SaveText(QString(), QString(), CRtfEdit::Plain);
        break;
    case ID_PRINT:
        edit.PrintText(edit.Owner());
        break;
    case ID_STORE_DEFAULT_FONT:
        StoreDefaultFont(registry, cf, pf);
        break;
    case ID_USE_DEFAULT_FONT:
        edit.ApplyDefaultFont();
        break;
    case ID_CENTERED:
        // cf.dwMask is still 0 here, so the tail only restores the selection and leaves the
        // character format alone.
        pf.wAlignment = pf.wAlignment == PFA_CENTER ? PFA_LEFT : PFA_CENTER;
        // Paragraphs of mixed alignment read without the alignment bit; the command is
        // meant for them too.
        pf.dwMask |= PFM_ALIGNMENT;
        pf.cbSize = sizeof(SParaFormat);
        edit.SetParaFormat(pf);
        apply = true;
        break;
    case ID_SELECT_BACKGROUND:
        SelectBackground(edit);
        break;
    case ID_BULLET:
        // Removing a bullet also clears the offset and start indent, so the text goes back to the
        // margin.
        if (HasBullet(pf)) {
            pf.wNumbering = 0;
            pf.dxOffset = 0;
            pf.dxStartIndent = 0;
            pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_STARTINDENT;
        } else {
            pf.wNumbering = PFN_BULLET;
            pf.dwMask = PFM_NUMBERING;
            // A paragraph that already has an offset keeps its indents, since only the numbering
            // bit is set. With none, it gets BULLET_OFFSET, which leaves 250 twips of room for the
            // bullet.
            if (pf.dxOffset == 0) {
                pf.dxOffset = BULLET_OFFSET;
                pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_STARTINDENT;
            }
        }
        pf.cbSize = sizeof(SParaFormat);
        edit.SetParaFormat(pf);
        apply = true;
        break;
    case ID_CUT:
        edit.Cut();
        break;
    case ID_COPY:
        edit.Copy();
        break;
    case ID_PASTE:
        edit.Paste();
        break;
    default:
        if (commandId < ID_FIRST_COLOR || commandId > ID_LAST_COLOR)
            return false;
        // The palette index is the distance from the first colour id, so 0x7003 asks for entry 3.
        // Where the palette has no entry, the application's window text colour is used.
        uint32_t cr = 0;
        if (!CColorMenu::DefaultPaletteEntry(commandId - ID_FIRST_COLOR, &cr))
            cr = ToColorRef(QApplication::palette().color(QPalette::WindowText));
        cf.crTextColor = cr;
        // In the rich-edit convention the colour mask also covers the automatic-colour effect,
        // which would override crTextColor, so it is cleared. Bold and the other effects stay as
        // they are, because the mask names only the colour.
        cf.dwEffects = 0;
        cf.dwMask = CFM_COLOR;
        apply = true;
        break;
    }

    if (apply) {
        // The selection comes first because the format is meant for the range that was selected
        // when the command began.
        edit.SetSel(saved);
        // An empty mask sets nothing: only the selection is put back.
        if (cf.dwMask != 0)
            edit.SetCharFormat(cf);
    }
    return true;
}

// Fills the dialog's record from cf, runs the dialog and, on OK, rewrites cf with a full mask.
// Nothing is applied here: a true result tells Exec to do it.
bool CFormatMenu::ChooseFontAndApply(CRtfEdit& edit, SCharFormat& cf)
{
    if (g_bFontDialogOpen)
        return false;
    g_bFontDialogOpen = true;
    Action(ID_FONT)->setEnabled(false);

    SChooseFont choose;
    SLogFont& lf = choose.lf;
    // Negative logical heights mean character height in Windows fonts: 240 twips become -16, and
    // the same factor turns -16 back into 240 after the dialog.
    lf.lfHeight = cf.yHeight / kTwipsPerLogicalUnit;
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfCharSet = 1;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    lf.strFaceName = cf.strFaceName;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.nFontType = SCREEN_FONTTYPE;
    choose.rgbColors = cf.crTextColor;

    QPointer<CRtfEdit> guard(&edit);
    // A child without an owner serves as the dialog's parent itself.
    QWidget* owner = edit.Owner() ? edit.Owner() : &edit;
    const bool ok = Platform::ChooseFont(owner, choose);

    g_bFontDialogOpen = false;
    Action(ID_FONT)->setEnabled(true);
    if (!guard)
        return false;
    edit.setFocus();
    if (!ok)
        return false;

    // The effects are rebuilt from zero under the full mask, so an effect cleared in the dialog is
    // also removed from the text.
    cf.dwMask = CFM_ALL;
    cf.dwEffects = 0;
    if (lf.lfWeight == FW_BOLD)
        cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        cf.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline)
        cf.dwEffects |= CFE_UNDERLINE;
    if (lf.lfStrikeOut)
        cf.dwEffects |= CFE_STRIKEOUT;
    cf.yHeight = lf.lfHeight * kTwipsPerLogicalUnit;
    cf.crTextColor = choose.rgbColors;
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    cf.strFaceName = lf.strFaceName;
    return true;
}

void CFormatMenu::StoreDefaultFont(CRegistry& registry, const SCharFormat& cf,
                                   const SParaFormat& pf)
{
    // Signed values are stored as unsigned DWORDs: an offset of -60 is kept as 4294967236, and a
    // reader has to convert it back to a signed int.
    registry.SetDword(RegKeys::Font, QStringLiteral("Effects"), cf.dwEffects);
    registry.SetDword(RegKeys::Font, QStringLiteral("Height"), uint32_t(cf.yHeight));
    registry.SetDword(RegKeys::Font, QStringLiteral("Offset"), uint32_t(cf.yOffset));
    registry.SetDword(RegKeys::Font, QStringLiteral("Color"), cf.crTextColor);
    registry.SetDword(RegKeys::Font, QStringLiteral("PitchAndFamily"), cf.bPitchAndFamily);
    registry.SetDword(RegKeys::Font, QStringLiteral("Alignment"), pf.wAlignment);
    registry.SetString(RegKeys::Font, QStringLiteral("FaceName"), cf.strFaceName);
    registry.Flush(RegKeys::Root);
}

void CFormatMenu::SelectBackground(CRtfEdit& edit)
{
    QWidget* note = edit.Owner();
    if (!note)
        return;
    // The position is taken now, since the pointer may have moved by the time the queued call
    // runs. That call has the child as its context object, so Qt drops it if the child is
    // destroyed first.
    const QPoint point = note->mapFromGlobal(QCursor::pos());
    // Posted, as a press is: the note handles it once the menu's command has returned.
    QMetaObject::invokeMethod(
        &edit, [child = &edit, point] { emit child->BackgroundRequested(point); },
        Qt::QueuedConnection);
}
