/*
 * Lets the user pick no background or a coloured one, and read or set the program's default for
 * it. m_nBgKind and m_crBg carry the choice in and out: OnInitDialog copies them to the working
 * pair m_nKind and m_crColor, the handlers work on that pair, and accept writes it back. Kind 100
 * stands for the default in the settings, so OnInitDialog resolves it into a real kind and colour,
 * and accept restores it where it still fits. OnUseAsDefault alone writes to the settings and the
 * registry, at once.
 */
#include "DlgBgChoice.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "platform/ColorDialog.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 24;
constexpr int16_t kKindNone = 0;
constexpr int16_t kKindColor = 1;
// Passes only through m_nBgKind; OnUseAsDefault stores one of the other two as the style.
constexpr int16_t kKindDefault = 100;

} // namespace

// A reference, not a copy: a change through s_bOpen is a change to the flag COpenDialogs gives
// out.
int32_t& CDlgBgChoice::s_bOpen = COpenDialogs::Flag(COpenDialogs::BgChoice);

CDlgBgChoice::CDlgBgChoice(CSettings& settings, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings)
{
    setWindowTitle(tr("Background choice"));
    setObjectName(QStringLiteral("109"));

    m_pNone = new QRadioButton(tr("&No background"));
    m_pNone->setObjectName(QStringLiteral("2000"));
    m_pColor = new QRadioButton(tr("Co&lor background"));
    m_pColor->setObjectName(QStringLiteral("2001"));

    // Only marks where the sample is painted; it keeps its place in the layout hidden.
    m_pSample = new QLabel;
    m_pSample->setObjectName(QStringLiteral("2500"));
    m_pSample->setFixedSize(72, 40);
    QSizePolicy policy = m_pSample->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_pSample->setSizePolicy(policy);
    m_pSample->hide();

    auto* selection = MakeButton("1024", tr("S&election..."));
    m_pGetDefault = MakeButton("1050", tr("Get default background"));
    m_pGetDefault->setEnabled(false);
    auto* useAsDefault = MakeButton("1030", tr("Use as &default config"));
    auto* ok = MakeButton("1", tr("&OK"));
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("&Cancel"));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* choice = new QGridLayout;
    choice->addWidget(m_pNone, 0, 0, 1, 2);
    choice->addWidget(m_pColor, 1, 0, 1, 2);
    choice->addWidget(m_pSample, 2, 0);
    choice->addWidget(selection, 2, 1, Qt::AlignVCenter);
    choice->addWidget(m_pGetDefault, 3, 0, 1, 2);
    choice->addWidget(useAsDefault, 4, 0, 1, 2);
    choice->setRowStretch(5, 1);

    auto* buttons = MakeButtonColumn({ok, cancel, help});

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choice, 1);
    layout->addLayout(buttons);

    connect(selection, &QPushButton::clicked, this, &CDlgBgChoice::OnSelection);
    connect(m_pGetDefault, &QPushButton::clicked, this, &CDlgBgChoice::OnGetDefault);
    connect(useAsDefault, &QPushButton::clicked, this, &CDlgBgChoice::OnUseAsDefault);
    connect(ok, &QPushButton::clicked, this, &CDlgBgChoice::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgBgChoice::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

void CDlgBgChoice::OnInitDialog()
{
    m_bDefaultLoaded = 0;
    m_bDefaultStored = 0;
    m_pGetDefault->setEnabled(true);

    m_nKind = m_nBgKind;
    // The values in the settings replace the 100, as no button stands for it; m_crBg is not read
    // in this case.
    if (m_nKind == kKindDefault) {
        m_nKind = m_settings.m_nStyle;
        m_crColor = m_settings.m_crColor;
        m_bDefaultLoaded = 1;
    } else {
        m_crColor = m_crBg;
    }
    CheckKind(m_nKind);
    update();
}

void CDlgBgChoice::CheckKind(int16_t kind)
{
    // Any other kind leaves the buttons as they are.
    if (kind == kKindNone)
        m_pNone->setChecked(true);
    else if (kind == kKindColor)
        m_pColor->setChecked(true);
}

void CDlgBgChoice::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Width 0 is a cosmetic pen of one pixel, so the 72 by 40 sample takes a rectangle of 71 by 39
    // plus the outline.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(FromColorRef(m_crColor));
    // Right and bottom are exclusive, as the outline is drawn inside the rectangle.
    painter.drawRect(m_pSample->geometry().adjusted(0, 0, -1, -1));
}

void CDlgBgChoice::OnSelection()
{
    bool ok = false;
    const uint32_t chosen = Platform::ChooseColor(this, m_crColor, &ok);
    if (!ok)
        return;
    // The radio buttons stay as they are: choosing a colour doesn't select the colour background.
    m_crColor = chosen;
    update();
}

void CDlgBgChoice::OnUseAsDefault()
{
    m_nKind = m_pNone->isChecked() ? kKindNone : kKindColor;
    CRegistry& registry = m_settings.Registry();
    registry.SetDword(RegKeys::Root, QStringLiteral("Style"), static_cast<uint32_t>(m_nKind));
    // Written as a signed decimal number: pure blue, 0x00FF0000, becomes "16711680".
    registry.SetString(RegKeys::Root, QStringLiteral("Color"),
                       QString::number(static_cast<int32_t>(m_crColor)));
    m_settings.m_nStyle = m_nKind;
    m_settings.m_crColor = m_crColor;
    // The working pair now equals the default, so OK gives kKindDefault unless the user changes
    // something after this.
    m_bDefaultLoaded = 1;
    m_bDefaultStored = 1;
}

void CDlgBgChoice::OnGetDefault()
{
    m_nKind = m_settings.m_nStyle;
    m_crColor = m_settings.m_crColor;
    m_bDefaultLoaded = 1;
    CheckKind(m_nKind);
    update();
}

void CDlgBgChoice::accept()
{
    m_nKind = m_pNone->isChecked() ? kKindNone : kKindColor;
    // The flag alone isn't enough, as it stays set when the user changes the colour after loading
    // the default: with default style 1 and red, picking blue afterwards gives kind 1 and blue.
    // Without the flag, a choice that happens to equal the default keeps its own kind.
    if (m_bDefaultLoaded && m_nKind == m_settings.m_nStyle && m_crColor == m_settings.m_crColor)
        m_nBgKind = kKindDefault;
    else
        m_nBgKind = m_nKind;
    m_crBg = m_crColor;
    CDlgSingle::accept();
}

// Leaves m_nBgKind and m_crBg as they came, but a default stored by OnUseAsDefault stays stored.
void CDlgBgChoice::reject()
{
    CDlgSingle::reject();
}
