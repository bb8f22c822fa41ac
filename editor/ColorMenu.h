#pragma once

#include <QList>
#include <QMenu>

#include <cstdint>
#include <memory>

class QStyleOptionMenuItem;

/**
 * The colour submenu of the formatting menu: one swatch item per colour, each drawn in
 * its colour, with a frame of the inverse colour around the item under the pointer.
 *
 * An item's data is a palette-index colour value (0x01000000 + index): it stands for that
 * entry of the default palette.
 */
class CColorMenu : public QMenu
{
    Q_OBJECT
public:
    /** Number of swatches, and the command id and item data of the first. */
    enum
    {
        COLOR_COUNT = 16,
        ID_FIRST_COLOR = 0x7000
    };
    static constexpr uint32_t PALETTE_INDEX_FLAG = 0x01000000;

    explicit CColorMenu(QWidget* parent = nullptr);
    ~CColorMenu() override;

    /**
     * Appends the 16 swatches: command id 0x7000 + i as the action's data, item data
     * 0x01000000 + i, the colour's name as the action's text (what accessibility tools
     * read). Does nothing when they are there already.
     */
    void AppendColorItems();

    /** The item data of the index-th item; 0 past the end. */
    uint32_t ItemData(int index) const;
    /** The item data of action; 0 for an action that is not a swatch of this menu. */
    uint32_t ItemData(const QAction* action) const;

    /**
     * The colour of a colour value, 0x00BBGGRR: a palette-index value gives that entry of
     * the default palette; other values are the colour itself.
     */
    static QColor ColorOf(uint32_t itemData);

    /**
     * Entry index of the default palette as 0x00BBGGRR; false, and colorRef untouched,
     * when the palette has no such entry.
     */
    static bool DefaultPaletteEntry(int index, uint32_t* colorRef);

    /** Every swatch's size in pixels. */
    static QSize MeasureItem() { return QSize(50, 15); }
    /** Paints the swatch of option's item: its colour, framed when it is selected. */
    void DrawItem(QPainter* painter, const QStyleOptionMenuItem& option) const;

private:
    class CSwatchStyle;

    std::unique_ptr<CSwatchStyle> m_pStyle;
    QList<uint32_t> m_adwItemData;
};
