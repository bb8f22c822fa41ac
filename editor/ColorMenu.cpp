/*
 * Fills a menu with colour swatches and paints them itself. QMenu asks its style for an item's
 * size and picture; CSwatchStyle answers for the normal items of this menu and leaves the rest to
 * the base style. DrawItem() goes from the item's rectangle to its action, from the action's
 * position to the item data, and from there through the palette to the colour. Since item data is
 * found by position, AppendColorItems() must run before other actions are added.
 */
#include "ColorMenu.h"

#include "common/ColorRef.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <cstdlib>
#include <iterator>

namespace {

/** The first sixteen entries of the default palette, with the names tools read out. */
struct SPaletteEntry
{
    uint8_t r, g, b;
    const char* pszName;
};
constexpr SPaletteEntry kDefaultPalette[] = {
    {0, 0, 0, QT_TRANSLATE_NOOP("CColorMenu", "Black")},
    {128, 0, 0, QT_TRANSLATE_NOOP("CColorMenu", "Dark red")},
    {0, 128, 0, QT_TRANSLATE_NOOP("CColorMenu", "Dark green")},
    {128, 128, 0, QT_TRANSLATE_NOOP("CColorMenu", "Olive")},
    {0, 0, 128, QT_TRANSLATE_NOOP("CColorMenu", "Dark blue")},
    {128, 0, 128, QT_TRANSLATE_NOOP("CColorMenu", "Purple")},
    {0, 128, 128, QT_TRANSLATE_NOOP("CColorMenu", "Teal")},
    {192, 192, 192, QT_TRANSLATE_NOOP("CColorMenu", "Silver")},
    {192, 220, 192, QT_TRANSLATE_NOOP("CColorMenu", "Money green")},
    {166, 202, 240, QT_TRANSLATE_NOOP("CColorMenu", "Sky blue")},
    {255, 251, 240, QT_TRANSLATE_NOOP("CColorMenu", "Cream")},
    {160, 160, 164, QT_TRANSLATE_NOOP("CColorMenu", "Medium gray")},
    {128, 128, 128, QT_TRANSLATE_NOOP("CColorMenu", "Gray")},
    {255, 0, 0, QT_TRANSLATE_NOOP("CColorMenu", "Red")},
    {0, 255, 0, QT_TRANSLATE_NOOP("CColorMenu", "Green")},
    {255, 255, 0, QT_TRANSLATE_NOOP("CColorMenu", "Yellow")},
};
// The index checks use COLOR_COUNT, so the table may not be shorter than it.
static_assert(std::size(kDefaultPalette) == CColorMenu::COLOR_COUNT);

constexpr int kFrameWidth = 2;

/**
 * The frame of the swatch under the pointer: the inverse colour, or black or white where
 * the inverse is too close to the colour to be seen (the middle greys).
 */
QColor FrameColorOf(const QColor& color)
{
    const QColor inverse(255 - color.red(), 255 - color.green(), 255 - color.blue());
    // Close means less than 64 apart in all three channels, which holds when each lies between 96
    // and 159. Gray (128, 128, 128) inverts to 127, a difference of 1, and gets a black frame;
    // olive (128, 128, 0) differs by 255 in blue and keeps its inverse.
    const bool close = std::abs(inverse.red() - color.red()) < 64 &&
                       std::abs(inverse.green() - color.green()) < 64 &&
                       std::abs(inverse.blue() - color.blue()) < 64;
    if (!close)
        return inverse;
    return color.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

/** Sizes and draws the swatch items; everything else as the application's style does. */
class CColorMenu::CSwatchStyle : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Separators and submenu entries have another item type and keep their usual size. For a
        // swatch the size computed from its text is ignored.
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Normal &&
            qobject_cast<const CColorMenu*>(widget))
            return CColorMenu::MeasureItem();
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const CColorMenu*>(widget);
        if (element == CE_MenuItem && item && menu &&
            item->menuItemType == QStyleOptionMenuItem::Normal) {
            menu->DrawItem(painter, *item);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

CColorMenu::CColorMenu(QWidget* parent) : QMenu(parent), m_pStyle(std::make_unique<CSwatchStyle>())
{
    // setStyle() takes no ownership, so m_pStyle has to keep the style alive while the menu uses
    // it.
    setStyle(m_pStyle.get());
    // The swatches are painted without text, so the tool tip is where the user sees a colour's
    // name.
    setToolTipsVisible(true);
}

CColorMenu::~CColorMenu()
{
    // The style goes with this object; the widget must not be left pointing at it.
    setStyle(nullptr);
}

void CColorMenu::AppendColorItems()
{
    if (!m_adwItemData.isEmpty())
        return;
    for (int i = 0; i < COLOR_COUNT; ++i) {
        QAction* action =
            addAction(QCoreApplication::translate("CColorMenu", kDefaultPalette[i].pszName));
        action->setData(ID_FIRST_COLOR + i);
        action->setToolTip(action->text());
        // Appended in step with addAction(), so that entry i here belongs to action i of the menu.
        m_adwItemData << (PALETTE_INDEX_FLAG + uint32_t(i));
    }
}

uint32_t CColorMenu::ItemData(int index) const
{
    return index >= 0 && index < m_adwItemData.size() ? m_adwItemData.at(index) : 0;
}

uint32_t CColorMenu::ItemData(const QAction* action) const
{
    // A null or foreign action is not found and gives index -1, which the other overload turns
    // into 0.
    return ItemData(int(actions().indexOf(const_cast<QAction*>(action))));
}

QColor CColorMenu::ColorOf(uint32_t itemData)
{
    // 0x000000FF has no palette flag and is plain red; 0x01000001 is entry 1, dark red; 0x010000FF
    // names entry 255, which does not exist, and becomes black.
    uint32_t cr = itemData & 0x00FFFFFF;
    if ((itemData & 0xFF000000) == PALETTE_INDEX_FLAG) {
        // An index the palette does not have stands for its first entry.
        if (!DefaultPaletteEntry(int(itemData & 0xFFFF), &cr))
            DefaultPaletteEntry(0, &cr);
    }
    return FromColorRef(cr);
}

bool CColorMenu::DefaultPaletteEntry(int index, uint32_t* colorRef)
{
    if (index < 0 || index >= COLOR_COUNT)
        return false;
    // Red goes into the lowest byte and blue into the third: entry 9, (166, 202, 240), gives
    // 0x00F0CAA6.
    const SPaletteEntry& e = kDefaultPalette[index];
    *colorRef = uint32_t(e.r) | uint32_t(e.g) << 8 | uint32_t(e.b) << 16;
    return true;
}

void CColorMenu::DrawItem(QPainter* painter, const QStyleOptionMenuItem& option) const
{
    if (!painter)
        return;
    // The option carries no action, so it is looked up by the middle of the item's rectangle. If
    // none is there, the item data is 0 and the swatch comes out black.
    const QAction* action = actionAt(option.rect.center());
    const QColor color = ColorOf(ItemData(action));
    painter->save();
    painter->fillRect(option.rect, color);
    if (option.state & QStyle::State_Selected) {
        const QColor frame = FrameColorOf(color);
        const QRect& r = option.rect;
        painter->fillRect(QRect(r.left(), r.top(), r.width(), kFrameWidth), frame);
        // QRect's bottom() is the last row inside the rectangle, hence the + 1: an item 15 high at
        // top 0 has bottom 14, and the strip covers rows 13 and 14. The right edge below works the
        // same way.
        painter->fillRect(QRect(r.left(), r.bottom() - kFrameWidth + 1, r.width(), kFrameWidth),
                          frame);
        painter->fillRect(QRect(r.left(), r.top(), kFrameWidth, r.height()), frame);
        painter->fillRect(QRect(r.right() - kFrameWidth + 1, r.top(), kFrameWidth, r.height()),
                          frame);
    }
    painter->restore();
}
