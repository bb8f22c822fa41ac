#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// Options of the font dialog.
inline constexpr uint32_t CF_SCREENFONTS = 0x00000001;
inline constexpr uint32_t CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr uint32_t CF_EFFECTS = 0x00000100;

/** Font type of a font the screen shows. */
inline constexpr uint16_t SCREEN_FONTTYPE = 0x2000;

// Font weights.
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;

/**
 * A logical font. Heights are in logical units of the screen, 96 to the inch (so one unit
 * is 15 twips): negative for the character height, positive for the cell height.
 */
struct SLogFont
{
    int32_t lfHeight = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfQuality = 0;
    /** Low two bits the pitch (0 default, 1 fixed, 2 variable), high four the family. */
    uint8_t lfPitchAndFamily = 0;
    /** At most 31 characters. */
    QString strFaceName;
};

/** What the font dialog is given and gives back. */
struct SChooseFont
{
    uint32_t Flags = 0;
    /** Text colour, 0x00BBGGRR; with CF_EFFECTS the user may change it. */
    uint32_t rgbColors = 0;
    uint16_t nFontType = 0;
    /** The font shown first (CF_INITTOLOGFONTSTRUCT) and, on OK, the font chosen. */
    SLogFont lf;
};

/**
 * Answers the font dialog instead of the user (tests): given the owner and the request,
 * returns true for OK with choose updated.
 */
using FontDialogAnswerer = std::function<bool(QWidget* owner, SChooseFont& choose)>;

namespace Platform {

/**
 * Shows the modal font dialog owned by owner (modal to that window alone) and returns true
 * when the user pressed OK; choose then holds the chosen font and colour. Cancel leaves
 * choose as it was. A size the user did not change keeps its height in logical units.
 */
bool ChooseFont(QWidget* owner, SChooseFont& choose);

/** Installs an answerer; every later font dialog is answered by it and never shown. */
void SetFontDialogAnswerer(FontDialogAnswerer answerer);

/** The logical height of a character height in points (-21 for 16 points). */
int32_t LogicalHeightOfPoints(double points);
/** The point size of a logical height (negative or positive alike); 0 for 0. */
double PointsOfLogicalHeight(int32_t height);

} // namespace Platform
