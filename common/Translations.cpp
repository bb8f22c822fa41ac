/*
 * Chooses a shipped language and looks texts and resources up in it. Install takes the old
 * translators out first, then installs the new ones and records the language in g_strCurrent,
 * which Localized and Current read. Early stands apart: it keeps a translator of its own, needs no
 * application object and ignores what Install chose.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {

// The compiled catalogues are resources of the program, under this folder.
const char* const kCatalogueFolder = ":/i18n";

QString g_strCurrent;
// The application is the parent of both translators and may delete them first; QPointer then turns
// null instead of dangling.
QPointer<QTranslator> g_pOwn;
QPointer<QTranslator> g_pQt;

void Remove(QCoreApplication* app, QPointer<QTranslator>& translator)
{
    if (translator) {
        app->removeTranslator(translator);
        delete translator;
    }
}

} // namespace

namespace Translations {

QStringList Shipped()
{
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QString Choose(const QStringList& preferred)
{
    for (const QString& name : preferred) {
        // "de-CH", "fr_BE.UTF-8" and "de" all speak the shipped "de".
        const QString language = name.section(QLatin1Char('-'), 0, 0)
                                     .section(QLatin1Char('_'), 0, 0)
                                     .section(QLatin1Char('.'), 0, 0)
                                     .toLower();
        // English ends the search, so {"en-GB", "de"} gives English, while {"it", "fr-CA"} passes
        // over Italian and gives "fr".
        if (language == QLatin1String("en") || language == QLatin1String("c"))
            return QString();
        if (Shipped().contains(language))
            return language;
    }
    return QString();
}

QString Install(QCoreApplication* app, const QString& language)
{
    Remove(app, g_pOwn);
    Remove(app, g_pQt);
    // Cleared before anything can fail: the early returns below leave English, with Current()
    // empty to match.
    g_strCurrent.clear();
    const QString chosen =
        language.isEmpty() ? Choose(QLocale::system().uiLanguages()) : Choose({language});
    if (chosen.isEmpty())
        return QString();

    auto* own = new QTranslator(app);
    if (!own->load(QStringLiteral("plumtak_") + chosen, QString::fromLatin1(kCatalogueFolder))) {
        delete own;
        return QString();
    }
    app->installTranslator(own);
    g_pOwn = own;
    g_strCurrent = chosen;

    // OK, Cancel and the file and print dialogs speak the same language, when the
    // system has Qt's catalogue for it.
    auto* qt = new QTranslator(app);
    // A failure here changes nothing for the program's own texts, so the language stays set.
    if (qt->load(QStringLiteral("qtbase_") + chosen,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app->installTranslator(qt);
        g_pQt = qt;
    } else {
        delete qt;
    }
    return g_strCurrent;
}

QString Early(const char* context, const char* text)
{
    // Loaded once, from the environment, whether or not Install has run.
    static const std::unique_ptr<QTranslator> translator = [] {
        auto loaded = std::make_unique<QTranslator>();
        const QString language = Choose(QLocale::system().uiLanguages());
        if (language.isEmpty() || !loaded->load(QStringLiteral("plumtak_") + language,
                                                QString::fromLatin1(kCatalogueFolder)))
            loaded.reset();
        return loaded;
    }();
    // QTranslator gives an empty string for an unknown text, hence the fallback to the text
    // itself.
    const QString translated = translator ? translator->translate(context, text) : QString();
    return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}

QString Current()
{
    return g_strCurrent;
}

QString Localized(const QString& path)
{
    if (g_strCurrent.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString localized =
        info.path() + QLatin1Char('/') + g_strCurrent + QLatin1Char('/') + info.fileName();
    // A missing resource falls back alone; others can still be found in the language.
    return QFileInfo::exists(localized) ? localized : path;
}

} // namespace Translations
