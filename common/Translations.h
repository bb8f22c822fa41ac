#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

/**
 * The program's texts in the user's language. English is the language the program is
 * written in; German and French come with it. Only what the user reads changes: registry
 * values, note files and exchange files are the same in every language.
 */
namespace Translations {

/** The languages shipped besides English, as their catalogues are named. */
QStringList Shipped();

/**
 * The shipped language to speak for a list of preferred languages (most preferred
 * first, as QLocale::uiLanguages gives them): the first one shipped, or empty for
 * English when English comes first or none is shipped.
 */
QString Choose(const QStringList& preferred);

/**
 * Installs the catalogue of language (empty: the user's language, from the locale and
 * LANGUAGE) and Qt's own catalogue for its standard buttons and dialogs, replacing what
 * an earlier call installed. Returns the language now spoken, empty for English.
 */
QString Install(QCoreApplication* app, const QString& language = QString());

/**
 * The text of context in the user's language, for what is said on the terminal, also
 * before the application object exists or without one; the text itself for English. The
 * sources mark such texts by calling this function, which lupdate reads as translate().
 */
QString Early(const char* context, const char* text);

/** The language installed last, empty for English. */
QString Current();

/**
 * The resource of the current language that stands for path (":/res/help/index.html"
 * becomes ":/res/help/de/index.html"), or path itself for English or where the language
 * has none.
 */
QString Localized(const QString& path);

} // namespace Translations
