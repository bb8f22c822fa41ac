/*
 * Asks the user for files, folders and printer settings through Qt's dialogs, or lets an installed
 * answerer reply in their place. The three file functions pack their arguments into an
 * SFileDialogCall and hand it to Ask(), which settles the start folder and the suffix, gets an
 * answer and passes it through Chosen(). Chosen() also stores the folder that StartFolder() falls
 * back on in later calls. That folder and the two answerers are function-local statics, shared by
 * all callers for the whole run.
 */
#include "FileDialogs.h"

#include "common/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Empty until one is installed; Ask() tests it to decide between the answerer and a real dialog.
FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

PrintDialogAnswerer& PrintAnswerer()
{
    static PrintDialogAnswerer answerer;
    return answerer;
}

QString& LastFolder()
{
    static QString folder;
    return folder;
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The suffix a saved file takes when its name has none: the default asked for, else that
// of the filter's first pattern when it names one ("*.rtf", not "*.*" nor "*").
QString SuffixFor(const SFileDialogCall& call)
{
    if (!call.strDefaultSuffix.isEmpty())
        return call.strDefaultSuffix;
    // "Rich text files (*.rtf)|*.rtf||" splits into the description, "*.rtf" and two empty parts,
    // so parts[1] is the first pattern list and the result is "rtf".
    const QStringList parts = call.strFilter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {};
    const QString first = parts[1].split(QLatin1Char(';')).constFirst().trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = first.mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return {};
    return suffix;
}

// What the dialog answered, as the program uses it: a saved name with its suffix; the
// folder it is in remembered for the next dialog.
QString Chosen(const SFileDialogCall& call, QString path)
{
    if (path.isEmpty())
        return path;
    if (call.nKind == SFileDialogCall::Save) {
        const QString suffix = SuffixFor(call);
        const QFileInfo info(path);
        // With the suffix "rtf", "note" becomes "note.rtf", while "note.txt" and "note." stay as
        // they are. Whatever follows the last dot counts as a suffix, so "plan 1.5" gets nothing
        // added either.
        if (!suffix.isEmpty() && !info.fileName().isEmpty() && info.suffix().isEmpty() &&
            !info.fileName().endsWith(QLatin1Char('.')))
            path += QLatin1Char('.') + suffix;
    }
    const QString folder =
        call.nKind == SFileDialogCall::Folder ? path : QFileInfo(path).absolutePath();
    // An answer in a folder that does not exist leaves the remembered one unchanged.
    if (IsFolder(folder))
        LastFolder() = QDir::cleanPath(folder);
    return path;
}

/** Modal to the parent's window alone, so that the other notes stay usable. */
void SetModality(QDialog& dialog, QWidget* parent)
{
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
}

QString Ask(QWidget* parent, SFileDialogCall call)
{
    // The call is the function's own copy. Both fields are settled before the answerer is
    // consulted, so it sees the same folder and suffix as the real dialog would get.
    call.strDirectory = Platform::StartFolder(call.strDirectory);
    if (call.nKind == SFileDialogCall::Save)
        call.strDefaultSuffix = SuffixFor(call);
    if (Answerer())
        return Chosen(call, Answerer()(call));
    QFileDialog dialog(parent ? parent->window() : nullptr, LoadString(IDS_TITLE),
                       call.strDirectory);
    SetModality(dialog, parent);
    switch (call.nKind) {
    case SFileDialogCall::Open:
        dialog.setNameFilters(Platform::QtFilter(call.strFilter).split(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case SFileDialogCall::Save:
        dialog.setNameFilters(Platform::QtFilter(call.strFilter).split(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Lets the dialog complete the name itself; Chosen() then adds the suffix only where the
        // name still has none.
        dialog.setDefaultSuffix(call.strDefaultSuffix);
        break;
    case SFileDialogCall::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return Chosen(call, dialog.selectedFiles().constFirst());
}

} // namespace

namespace Platform {

QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate, hence the step of two. The empty part left by the
    // closing "||" ends the list, and a description without a pattern after it is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty())
            break;
        // Qt separates patterns with spaces: "Text|*.txt;*.log||" gives "Text (*.txt *.log)". A
        // description that already has a parenthesis is passed on whole and its separate pattern
        // is not used.
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.contains(QLatin1Char('(')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& directory)
{
    return Ask(parent, {SFileDialogCall::Open, filter, directory, {}});
}

QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& directory,
                        const QString& defaultSuffix)
{
    return Ask(parent, {SFileDialogCall::Save, filter, directory, defaultSuffix});
}

QString BrowseForFolder(QWidget* parent, const QString& directory)
{
    return Ask(parent, {SFileDialogCall::Folder, {}, directory, {}});
}

QString StartFolder(const QString& directory)
{
    if (IsFolder(directory))
        return directory;
    // Checked again at each call, since the folder may have been removed after it was remembered.
    if (IsFolder(LastFolder()))
        return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsFolder(documents) && QDir::cleanPath(documents) != QDir::cleanPath(QDir::homePath()))
        return documents;
    return QDir::homePath();
}

void ForgetLastFolder()
{
    LastFolder().clear();
}

// Passing an empty function brings the real dialogs back.
void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, unsigned flags)
{
    // The answerer gets the parent widget as given, not its window, and the flags unfiltered.
    if (PrintAnswerer())
        return PrintAnswerer()({&printer, parent, flags});
    QPrintDialog dialog(&printer, parent ? parent->window() : nullptr);
    dialog.setWindowTitle(LoadString(IDS_TITLE));
    SetModality(dialog, parent);
    // The flags only take choices away; none of them switches an option on.
    if (flags & PD_NOSELECTION)
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (flags & PD_NOPAGENUMS)
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (flags & PD_HIDEPRINTTOFILE)
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogAnswerer(PrintDialogAnswerer answerer)
{
    PrintAnswerer() = std::move(answerer);
}

} // namespace Platform
