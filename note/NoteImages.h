#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

/**
 * The images every note window shares, loaded once for the whole run and never destroyed
 * (no pixmap may outlive the application): the caption strip's button images with their
 * double-size versions for high-density screens, the icon without an image that note
 * windows carry, and the cursor of context help.
 */
class CNoteImages
{
public:
    /** The named strip image at button size; null when it cannot be loaded. */
    static QPixmap Strip(const QString& name, qreal devicePixelRatio);
    /** An icon with no image at any size. */
    static const QIcon& Iconless();
    /** The help cursor (hot spot top-left); null when it did not load. */
    static const QCursor& HelpCursor();
};
