#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

// A dialog's controls by their object names, which are their control ids ("1" is OK).

template <class T> T* Control(QWidget& dialog, const char* id)
{
    return dialog.findChild<T*>(QString::fromLatin1(id));
}

inline QPushButton* Button(QWidget& dialog, const char* id)
{
    return Control<QPushButton>(dialog, id);
}

inline QPushButton* Button(QWidget* dialog, const char* id)
{
    return Control<QPushButton>(*dialog, id);
}

inline QLineEdit* Edit(QWidget& dialog, const char* id)
{
    return Control<QLineEdit>(dialog, id);
}

inline QLabel* Label(QWidget& dialog, const char* id)
{
    return Control<QLabel>(dialog, id);
}

inline QCheckBox* Check(QWidget& dialog, const char* id)
{
    return Control<QCheckBox>(dialog, id);
}

inline QRadioButton* Radio(QWidget& dialog, const char* id)
{
    return Control<QRadioButton>(dialog, id);
}
