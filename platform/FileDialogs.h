#pragma once

#include <QString>

#include <functional>

class QWidget;

/** One file or folder dialog as it was asked for. */
struct SFileDialogCall
{
    enum EKind { Open, Save, Folder };
    EKind nKind = Open;
    /** The filter in the program's form: "Description|pattern|...||". */
    QString strFilter;
    QString strDirectory;
    QString strDefaultSuffix;
};

/** Answers file dialogs instead of the user (tests): a path, or empty for Cancel. */
using FileDialogAnswerer = std::function<QString(const SFileDialogCall&)>;

namespace Platform {

/** Turns "Rich text files (*.rtf)|*.rtf||" into Qt's "Rich text files (*.rtf)" filters. */
QString QtFilter(const QString& filter);

/** The file the user chose to open; empty when cancelled. */
QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& directory = {});
/** The file the user chose to save into; empty when cancelled. */
QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& directory = {},
                        const QString& defaultSuffix = {});
/** The folder the user chose; empty when cancelled. */
QString BrowseForFolder(QWidget* parent, const QString& directory = {});

/** Installs an answerer; every later dialog is answered by it and never shown. */
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

} // namespace Platform
