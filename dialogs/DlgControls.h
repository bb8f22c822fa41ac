#pragma once

#include <QList>
#include <QString>

class QWidget;

class QLineEdit;
class QPushButton;
class QVBoxLayout;

/** Pieces shared by the program's dialogs. */

/** The widget, named by its control id. */
template <class T> T* Named(T* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

/** A push button named by its control id that is not a default button by itself. */
QPushButton* MakeButton(const char* id, const QString& text);

/** The dialog's buttons stacked at its right side, top-aligned. */
QVBoxLayout* MakeButtonColumn(const QList<QPushButton*>& buttons);

/** Makes the field write what is typed into it in capitals, as short names are. */
void MakeUpperCase(QLineEdit* edit);

/**
 * Refuses a field's text at the first character that chars holds: shows message
 * messageId, puts the focus on the field with that character selected. True when the
 * text holds none of them.
 */
bool RefuseCharacters(QWidget* dialog, QLineEdit* edit, const QString& text, const QString& chars,
                      int messageId);

/**
 * Refuses a short name that could not name the user's file in the shared folder: says
 * what is wrong with it (a box with flags), puts the focus on the field with the fault
 * selected. True when the name can name a file.
 */
bool RefuseShortNamePath(QWidget* dialog, QLineEdit* edit, const QString& name, unsigned flags);

/**
 * Checks that the shared folder dir, just chosen, can be read and written by this user.
 * When it cannot, says what is wrong and asks whether to keep it all the same (for a
 * folder still to be made or shared); false when the user wants to choose again, with
 * the focus on the field.
 */
bool KeepSharedFolder(QWidget* dialog, QLineEdit* edit, const QString& dir, unsigned flags);
