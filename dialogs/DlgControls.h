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
