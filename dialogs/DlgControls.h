#pragma once

#include <QList>
#include <QString>

class QPushButton;
class QVBoxLayout;

/** Pieces shared by the program's dialogs. */

/** A push button named by its control id that is not a default button by itself. */
QPushButton* MakeButton(const char* id, const QString& text);

/** The dialog's buttons stacked at its right side, top-aligned. */
QVBoxLayout* MakeButtonColumn(const QList<QPushButton*>& buttons);
