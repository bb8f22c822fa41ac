/*
 * Lets the user pick a font and text colour, starting from the SChooseFont of the caller and
 * writing the result back into it. ChooseFont() hands the request to an installed answerer or else
 * to RunDialog(), which shows a CFontChooser and calls Apply() only after OK. The chooser
 * remembers what it first displayed, so that Apply() can tell a changed control from an untouched
 * one and spare stored values from rounding or substitution. Sizes pass between points and logical
 * heights through the two conversion functions, at 96 units and 72 points to the inch.
 */
#include "FontDialog.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/** Logical units of the screen in an inch, and points in an inch. */
constexpr double kLogicalPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
// Apply() cuts the chosen face name to this many characters.
constexpr int kMaxFaceLength = 31;

// Empty until SetFontDialogAnswerer() fills it; ChooseFont() shows the real dialog as long as it
// is empty.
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
// The red part is in the lowest byte and the blue in the third: Red is 0x0000FF and Blue 0xFF0000.
// The names are only marked for translation here and are translated when the list is filled.
constexpr SNamedColor kColors[] = {
    {QT_TRANSLATE_NOOP("FontDialog", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("FontDialog", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("FontDialog", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("FontDialog", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("FontDialog", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("FontDialog", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("FontDialog", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("FontDialog", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("FontDialog", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("FontDialog", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("FontDialog", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("FontDialog", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("FontDialog", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("FontDialog", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("FontDialog", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("FontDialog", "White"), 0xFFFFFF},
};

QIcon Swatch(uint32_t cr)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(FromColorRef(cr));
    return QIcon(pixmap);
}

/** The four styles every face offers, by weight and slant. */
struct SStyle
{
    const char* pszName;
    int32_t nWeight;
    bool bItalic;
};
// FillStyles() adds those of these that the face itself lacks, so the style list is never empty.
constexpr SStyle kBasicStyles[] = {
    {QT_TRANSLATE_NOOP("FontDialog", "Regular"), FW_NORMAL, false},
    {QT_TRANSLATE_NOOP("FontDialog", "Italic"), FW_NORMAL, true},
    {QT_TRANSLATE_NOOP("FontDialog", "Bold"), FW_BOLD, false},
    {QT_TRANSLATE_NOOP("FontDialog", "Bold Italic"), FW_BOLD, true},
};

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

/** The weight of the toolkit's weight scale in the logical font's (both run 100 to 900). */
int32_t WeightOf(int qtWeight)
{
    // The font database answers -1 for a style it does not know; that becomes 1.
    return std::clamp(qtWeight, 1, 1000);
}

/**
 * The font dialog: face, style, size, effects and colour, each control named for tests.
 * It shows the font it is given as it is stored, whatever the system would substitute for
 * a face that is not installed, and gives back only what the user changed.
 */
class CFontChooser : public QDialog
{
public:
    // Keeps a reference to choose, which must outlive the dialog. The controls are filled before
    // any signal is connected, because UpdateSample() reads all of them but the colour and would
    // meet null pointers earlier.
    CFontChooser(QWidget* owner, const SChooseFont& choose) : QDialog(owner), m_choose(choose)
    {
        setWindowTitle(LoadString(IDS_TITLE));
        // Modal to the note that asked, as the other notes stay usable.
        setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

        const SLogFont& lf = choose.lf;
        // Without this flag the contents of lf are ignored: the dialog starts with the first
        // family listed, a normal upright style and 12 points.
        const bool initial = choose.Flags & CF_INITTOLOGFONTSTRUCT;

        m_pFamily = new QComboBox(this);
        m_pFamily->setObjectName(QStringLiteral("family"));
        m_pFamily->addItems(QFontDatabase::families());
        if (initial && !lf.strFaceName.isEmpty()) {
            // The comparison ignores case. A stored "arial" therefore selects an installed "Arial"
            // rather than adding a second entry, and a face that is not installed goes to the top
            // of the list under its stored name.
            if (m_pFamily->findText(lf.strFaceName, Qt::MatchFixedString) < 0)
                m_pFamily->insertItem(0, lf.strFaceName);
            m_pFamily->setCurrentIndex(m_pFamily->findText(lf.strFaceName, Qt::MatchFixedString));
        }
        // Taken from the control and not from lf, so that Apply() compares like with like even
        // where the two differ in case.
        m_strShownFamily = m_pFamily->currentText();

        m_pStyle = new QComboBox(this);
        m_pStyle->setObjectName(QStringLiteral("style"));
        // Needs the family to be selected already, as the styles are looked up for it.
        FillStyles(initial ? lf.lfWeight : FW_NORMAL, initial && lf.lfItalic);
        m_nShownStyle = m_pStyle->currentIndex();

        m_pSize = new QComboBox(this);
        m_pSize->setObjectName(QStringLiteral("size"));
        m_pSize->setEditable(true);
        m_pSize->setValidator(new QIntValidator(1, 1638, m_pSize));
        for (int size : kSizes)
            m_pSize->addItem(QString::number(size));
        // A height of -16 shows as 12 points. -15 is 11.25 points and shows as 11; Apply() leaves
        // the stored -15 alone as long as the text is not changed. A height of 0 says nothing
        // about the size, so 12 is shown.
        const int points = initial && lf.lfHeight != 0
                               ? int(std::lround(Platform::PointsOfLogicalHeight(lf.lfHeight)))
                               : 12;
        m_pSize->setCurrentText(QString::number(points));
        m_strShownSize = m_pSize->currentText();

        m_pUnderline = new QCheckBox(QCoreApplication::translate("FontDialog", "&Underline"), this);
        m_pUnderline->setObjectName(QStringLiteral("underline"));
        m_pUnderline->setChecked(initial && lf.lfUnderline);
        m_pStrikeOut = new QCheckBox(QCoreApplication::translate("FontDialog", "Stri&keout"), this);
        m_pStrikeOut->setObjectName(QStringLiteral("strikeout"));
        m_pStrikeOut->setChecked(initial && lf.lfStrikeOut);

        m_pColor = new QComboBox(this);
        m_pColor->setObjectName(QStringLiteral("color"));
        int current = -1;
        for (const SNamedColor& c : kColors) {
            m_pColor->addItem(Swatch(c.cr), QCoreApplication::translate("FontDialog", c.pszName),
                              c.cr);
            // Only the three colour bytes are compared; the top byte is ignored.
            if (c.cr == (choose.rgbColors & 0xFFFFFF))
                current = m_pColor->count() - 1;
        }
        // A colour outside the table gets an entry of its own, so that pressing OK without
        // touching the list gives the same colour back.
        if (current < 0) {
            m_pColor->addItem(Swatch(choose.rgbColors),
                              QCoreApplication::translate("FontDialog", "Custom"),
                              choose.rgbColors & 0xFFFFFF);
            current = m_pColor->count() - 1;
        }
        m_pColor->setCurrentIndex(current);

        m_pSample = new QLabel(QStringLiteral("AaBbYyZz"), this);
        m_pSample->setObjectName(QStringLiteral("sample"));
        m_pSample->setAlignment(Qt::AlignCenter);
        m_pSample->setMinimumSize(220, 60);
        m_pSample->setFrameShape(QFrame::StyledPanel);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* form = new QFormLayout;
        form->addRow(QCoreApplication::translate("FontDialog", "&Font:"), m_pFamily);
        form->addRow(QCoreApplication::translate("FontDialog", "Font st&yle:"), m_pStyle);
        form->addRow(QCoreApplication::translate("FontDialog", "&Size:"), m_pSize);
        auto* effects = new QHBoxLayout;
        effects->addWidget(m_pStrikeOut);
        effects->addWidget(m_pUnderline);
        effects->addStretch();
        form->addRow(QCoreApplication::translate("FontDialog", "Effects:"), effects);
        form->addRow(QCoreApplication::translate("FontDialog", "&Color:"), m_pColor);
        // The row numbers follow the order of the addRow() calls above: font 0, style 1, size 2,
        // effects 3, colour 4. A row inserted before them shifts both. The hidden check boxes keep
        // their initial state, which Apply() still writes back.
        if (!(choose.Flags & CF_EFFECTS)) {
            form->setRowVisible(3, false); // effects
            form->setRowVisible(4, false); // colour
        }
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(m_pSample);
        layout->addWidget(buttons);

        connect(m_pFamily, &QComboBox::currentTextChanged, this, [this] {
            // Read before FillStyles() clears the list, so that a bold italic choice carries over
            // to the nearest style of the new face. FillStyles() keeps the style list silent,
            // hence the explicit UpdateSample().
            const QVariant weight = m_pStyle->currentData(kWeightRole);
            const QVariant italic = m_pStyle->currentData(kItalicRole);
            FillStyles(weight.toInt(), italic.toBool());
            UpdateSample();
        });
        connect(m_pStyle, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
        connect(m_pSize, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
        connect(m_pUnderline, &QCheckBox::toggled, this, [this] { UpdateSample(); });
        connect(m_pStrikeOut, &QCheckBox::toggled, this, [this] { UpdateSample(); });
        // No signal has fired since the connections were made, so the first sample has to be drawn
        // here.
        UpdateSample();
        m_pFamily->setFocus();
    }

    /** On OK: what the user left as shown keeps its value exactly. */
    void Apply(SChooseFont& choose) const
    {
        // This may be the very object m_choose refers to, as it is in RunDialog(). The decisions
        // below therefore rest on the values remembered from the controls and not on m_choose.
        SLogFont& lf = choose.lf;
        const bool initial = choose.Flags & CF_INITTOLOGFONTSTRUCT;
        const QString face = m_pFamily->currentText().left(kMaxFaceLength);
        // The pitch and family byte is replaced only together with the face; an untouched face
        // keeps the stored one.
        if (!initial || face != m_strShownFamily) {
            lf.strFaceName = face;
            lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(face) ? 0x31 : 0x02;
        }
        // The family is compared too, because the same index can stand for another style once the
        // list was refilled for a new face.
        if (!initial || m_pStyle->currentIndex() != m_nShownStyle ||
            m_pFamily->currentText() != m_strShownFamily) {
            lf.lfWeight = m_pStyle->currentData(kWeightRole).toInt();
            lf.lfItalic = m_pStyle->currentData(kItalicRole).toBool() ? 1 : 0;
        }
        // A height of 0 is replaced even when the text was left alone: the 12 points shown are
        // then stored as -16.
        if (!initial || m_pSize->currentText() != m_strShownSize || lf.lfHeight == 0)
            lf.lfHeight = Platform::LogicalHeightOfPoints(m_pSize->currentText().toDouble());
        lf.lfUnderline = m_pUnderline->isChecked() ? 1 : 0;
        lf.lfStrikeOut = m_pStrikeOut->isChecked() ? 1 : 0;
        // Without CF_EFFECTS the colour list was hidden, and the caller's colour stays as it was.
        if (choose.Flags & CF_EFFECTS)
            choose.rgbColors = m_pColor->currentData().toUInt();
        choose.nFontType = SCREEN_FONTTYPE;
    }

private:
    static constexpr int kWeightRole = Qt::UserRole;
    static constexpr int kItalicRole = Qt::UserRole + 1;
    // Holds the distance from the normal width, not the width itself. The basic styles do not set
    // it, which reads as 0, the normal width.
    static constexpr int kStretchRole = Qt::UserRole + 2;

    /** The styles of the current face, the one nearest weight and italic chosen. */
    void FillStyles(int32_t weight, bool italic)
    {
        // Clearing and refilling would otherwise report index changes and redraw the sample from a
        // half-filled list.
        const QSignalBlocker blocker(m_pStyle);
        m_pStyle->clear();
        const QString family = m_pFamily->currentText();
        for (const QString& style : QFontDatabase::styles(family)) {
            // The size has no influence here: only the slant and the stretch of this font are
            // read.
            const QFont font = QFontDatabase::font(family, style, 12);
            m_pStyle->addItem(style);
            const int i = m_pStyle->count() - 1;
            m_pStyle->setItemData(i, int(WeightOf(QFontDatabase::weight(family, style))),
                                  kWeightRole);
            // Oblique counts as italic, as the logical font knows only the one slant.
            m_pStyle->setItemData(i, font.style() != QFont::StyleNormal, kItalicRole);
            // A font with no stretch set counts as normal width (100). A condensed style of 75
            // gets the distance 25.
            const int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
            m_pStyle->setItemData(i, std::abs(stretch - 100), kStretchRole);
        }
        // A face that is not installed, or lacks the style, still offers the basic ones:
        // the system draws them as best it can.
        for (const SStyle& basic : kBasicStyles) {
            // Weight and slant decide, not the name: an "Oblique" of normal weight already stands
            // for the basic Italic, which is then not added.
            bool present = false;
            for (int i = 0; i < m_pStyle->count(); ++i)
                present = present || (m_pStyle->itemData(i, kWeightRole).toInt() == basic.nWeight &&
                                      m_pStyle->itemData(i, kItalicRole).toBool() == basic.bItalic);
            if (!present) {
                m_pStyle->addItem(QCoreApplication::translate("FontDialog", basic.pszName));
                m_pStyle->setItemData(m_pStyle->count() - 1, int(basic.nWeight), kWeightRole);
                m_pStyle->setItemData(m_pStyle->count() - 1, basic.bItalic, kItalicRole);
            }
        }
        // For weight 700 italic, an upright 700 scores 100000 and an italic 400 scores 3000, so
        // the italic one is chosen. Between two styles alike in slant and weight, the one nearer
        // the normal width wins. On a tie the earlier entry stays, which puts the face's own
        // styles before the added basic ones.
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < m_pStyle->count(); ++i) {
            // The slant first, then the weight, then the width nearest the normal one.
            const int distance =
                (m_pStyle->itemData(i, kItalicRole).toBool() == italic ? 0 : 100000) +
                10 * std::abs(m_pStyle->itemData(i, kWeightRole).toInt() - weight) +
                m_pStyle->itemData(i, kStretchRole).toInt();
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        m_pStyle->setCurrentIndex(best);
    }

    // Redraws the sample text from the present state of the controls; the colour is not shown in
    // it.
    void UpdateSample()
    {
        QFont font;
        font.setFamilies({m_pFamily->currentText()});
        // The hint comes from the font the caller passed in, not from the face now selected. It
        // guides the toolkit's substitute for a face that is not installed.
        font.setStyleHint(StyleHintOf(m_choose.lf.lfPitchAndFamily));
        const double points = m_pSize->currentText().toDouble();
        // The sample stops growing at 72 points, while the size field and the value stored on OK
        // are not limited by this. An empty or unreadable size leaves the default size of the
        // sample.
        if (points > 0)
            font.setPointSizeF(std::min(points, 72.0));
        font.setWeight(
            QFont::Weight(std::clamp(m_pStyle->currentData(kWeightRole).toInt(), 1, 1000)));
        font.setItalic(m_pStyle->currentData(kItalicRole).toBool());
        font.setUnderline(m_pUnderline->isChecked());
        font.setStrikeOut(m_pStrikeOut->isChecked());
        m_pSample->setFont(font);
    }

    // The caller's request, read after construction only for the style hint of the sample.
    const SChooseFont& m_choose;
    QComboBox* m_pFamily = nullptr;
    QComboBox* m_pStyle = nullptr;
    QComboBox* m_pSize = nullptr;
    QCheckBox* m_pUnderline = nullptr;
    QCheckBox* m_pStrikeOut = nullptr;
    QComboBox* m_pColor = nullptr;
    QLabel* m_pSample = nullptr;
    // This and the two other "shown" fields hold what the controls displayed at the start; Apply()
    // compares against them and nothing updates them later.
    QString m_strShownFamily;
    int m_nShownStyle = -1;
    QString m_strShownSize;
};

bool RunDialog(QWidget* owner, SChooseFont& choose)
{
    CFontChooser dialog(owner ? owner->window() : nullptr, choose);
    // On Cancel choose is left exactly as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(choose);
    return true;
}

} // namespace

namespace Platform {

int32_t LogicalHeightOfPoints(double points)
{
    // The result is negative for a positive size: 12 points give -16. 10 points are 13.33 units
    // and give -13, which converts back to 9.75 and is shown as 10 again after rounding.
    return -int32_t(std::lround(points * kLogicalPerInch / kPointsPerInch));
}

double PointsOfLogicalHeight(int32_t height)
{
    // The sign is dropped, so 16 and -16 both give 12 points. The result is not rounded; the
    // caller does that for display.
    return std::abs(height) * kPointsPerInch / kLogicalPerInch;
}

bool ChooseFont(QWidget* owner, SChooseFont& choose)
{
    // The answerer gets the owner as given and the caller's own structure, so what it writes there
    // is the result, and its return value stands for OK or Cancel.
    if (Answerer())
        return Answerer()(owner, choose);
    return RunDialog(owner, choose);
}

// Passing an empty function makes ChooseFont() show the real dialog again.
void SetFontDialogAnswerer(FontDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

} // namespace Platform
