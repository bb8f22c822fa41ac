#pragma once

#include <QString>

#include <functional>

class QPrinter;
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

/** The file the user chose to open; empty when cancelled. */
QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& directory = {});
/** The file the user chose to save into; empty when cancelled. */
QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& directory = {},
                        const QString& defaultSuffix = {});
/** The folder the user chose; empty when cancelled. */
QString BrowseForFolder(QWidget* parent, const QString& directory = {});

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
