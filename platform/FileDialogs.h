#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

/** One file or folder dialog as it was asked for. */
struct SFileDialogCall
{
    enum EKind
    {
        Open,
        Save,
        Folder
    };
    EKind nKind = Open;
    /** The filter in the program's form: "Description|pattern|...||". */
    QString strFilter;
    QString strDirectory;
    QString strDefaultSuffix;
};

/** Answers file dialogs instead of the user (tests): a path, or empty for Cancel. */
using FileDialogAnswerer = std::function<QString(const SFileDialogCall&)>;

/** Options of the print dialog: what it does not offer. */
enum : unsigned
{
    PD_NOSELECTION = 0x00000004,     ///< no "selection" range
    PD_NOPAGENUMS = 0x00000008,      ///< no page range
    PD_HIDEPRINTTOFILE = 0x00100000, ///< no printing into a file
};

/** One print dialog as it was asked for. */
struct SPrintDialogCall
{
    /** The printer the dialog sets up; an answerer may set it up itself. */
    QPrinter* pPrinter = nullptr;
    QWidget* pParent = nullptr;
    /** PD_ options. */
    unsigned nFlags = 0;
};

/** Answers print dialogs instead of the user (tests): true for OK. */
using PrintDialogAnswerer = std::function<bool(const SPrintDialogCall&)>;

namespace Platform {

/** Turns "Rich text files (*.rtf)|*.rtf||" into Qt's "Rich text files (*.rtf)" filters. */
QString QtFilter(const QString& filter);

/*
 * The dialogs open in directory when it names a folder that exists; otherwise in the
 * folder of the last file or folder chosen in any of them during this run, and the first
 * time in the user's Documents folder (the home folder when there is none): never in the
 * folder the program happened to be started from.
 */

/** The file the user chose to open; empty when cancelled. */
QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& directory = {});
/**
 * The file the user chose to save into; empty when cancelled. A name given without a
 * suffix gets defaultSuffix, or the suffix of the filter's first pattern ("*.rtf") when
 * no default is given.
 */
QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& directory = {},
                        const QString& defaultSuffix = {});
/** The folder the user chose; empty when cancelled. */
QString BrowseForFolder(QWidget* parent, const QString& directory = {});

/** The folder a dialog asked for directory opens in, as described above. */
QString StartFolder(const QString& directory = {});

/** Forgets the last folder chosen, as at the start of a run (tests). */
void ForgetLastFolder();

/** Installs an answerer; every later dialog is answered by it and never shown. */
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

/**
 * Shows the print dialog for printer, without the choices that flags (PD_ options) take
 * away; true when the user pressed OK, and printer is then set up as chosen.
 */
bool RunPrintDialog(QPrinter& printer, QWidget* parent, unsigned flags);

/** Installs an answerer; every later print dialog is answered by it and never shown. */
void SetPrintDialogAnswerer(PrintDialogAnswerer answerer);

} // namespace Platform
