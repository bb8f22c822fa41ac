#include "FontDialog.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

/** Logical units of the screen in an inch, and points in an inch. */
constexpr double kLogicalPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
constexpr int kMaxFaceLength = 31;

FontDialogAnswerer& Answerer()
{
    static FontDialogAnswerer answerer;
    return answerer;
}

/** The text colours the dialog offers, as the system's font dialog does. */
struct SNamedColor
{
    const char* pszName;
    uint32_t cr;
};
constexpr SNamedColor kColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

QIcon Swatch(uint32_t cr)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(FromColorRef(cr));
    return QIcon(pixmap);
}

QFont FontOf(const SLogFont& lf)
{
    QFont font;
    if (!lf.strFaceName.isEmpty())
        font.setFamilies({lf.strFaceName});
    font.setStyleHint(StyleHintOf(lf.lfPitchAndFamily));
    if (lf.lfHeight != 0)
        font.setPointSizeF(Platform::PointsOfLogicalHeight(lf.lfHeight));
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

/** The dialog proper: the toolkit's font chooser with the colour choice beside it. */
bool RunDialog(QWidget* owner, SChooseFont& choose)
{
    QDialog dialog(owner ? owner->window() : nullptr);
    dialog.setWindowTitle(LoadString(IDS_TITLE));
    // Modal to the note that asked, as the other notes stay usable.
    dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    auto* fonts = new QFontDialog(&dialog);
    // Every font of the system is a screen font here.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    if (choose.Flags & CF_INITTOLOGFONTSTRUCT)
        fonts->setCurrentFont(FontOf(choose.lf));
    const QFont shown = fonts->currentFont();
    // The embedded chooser reacts to Escape itself; let that close the whole dialog.
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);

    auto* colors = new QComboBox(&dialog);
    colors->setObjectName(QStringLiteral("color"));
    int current = -1;
    for (const SNamedColor& c : kColors) {
        colors->addItem(Swatch(c.cr), QString::fromLatin1(c.pszName), c.cr);
        if (c.cr == (choose.rgbColors & 0xFFFFFF))
            current = colors->count() - 1;
    }
    if (current < 0) {
        colors->addItem(Swatch(choose.rgbColors), QStringLiteral("Custom"),
                        choose.rgbColors & 0xFFFFFF);
        current = colors->count() - 1;
    }
    colors->setCurrentIndex(current);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    if (choose.Flags & CF_EFFECTS) {
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Color:"), colors);
        layout->addLayout(form);
    } else {
        colors->hide();
    }
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;

    const QFont font = fonts->currentFont();
    SLogFont& lf = choose.lf;
    // A size left as shown keeps its logical height, so OK alone changes nothing.
    if (font.pointSizeF() != shown.pointSizeF() || !(choose.Flags & CF_INITTOLOGFONTSTRUCT))
        lf.lfHeight = Platform::LogicalHeightOfPoints(font.pointSizeF());
    lf.lfWeight = int32_t(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const QString face = font.families().value(0, font.family()).left(kMaxFaceLength);
    if (face != lf.strFaceName) {
        lf.strFaceName = face;
        lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(face) ? 0x31 : 0x02;
    }
    if (choose.Flags & CF_EFFECTS)
        choose.rgbColors = colors->currentData().toUInt();
    choose.nFontType = SCREEN_FONTTYPE;
    return true;
}

} // namespace

namespace Platform {

int32_t LogicalHeightOfPoints(double points)
{
    return -int32_t(std::lround(points * kLogicalPerInch / kPointsPerInch));
}

double PointsOfLogicalHeight(int32_t height)
{
    return std::abs(height) * kPointsPerInch / kLogicalPerInch;
}

bool ChooseFont(QWidget* owner, SChooseFont& choose)
{
    if (Answerer())
        return Answerer()(owner, choose);
    return RunDialog(owner, choose);
}

void SetFontDialogAnswerer(FontDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

} // namespace Platform
