/*
 * Runs the open, save, folder and print dialogs, or passes the request to an installed answerer
 * instead. The three file functions only fill in an SFileDialogCall and share one path through
 * Ask, which gives an empty string for Cancel. Printing has an answerer of its own and reports OK
 * as a bool, with the choices left in the caller's printer.
 */
#include "FileDialogs.h"

#include "common/StringTable.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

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

/** Modal to the parent's window alone, so that the other notes stay usable. */
void SetModality(QDialog& dialog, QWidget* parent)
{
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
}

QString Ask(QWidget* parent, const SFileDialogCall& call)
{
    // The answerer sees the filter still in the program's form; QtFilter is applied only for a
    // real dialog.
    if (Answerer())
        return Answerer()(call);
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
        dialog.setDefaultSuffix(call.strDefaultSuffix);
        break;
    case SFileDialogCall::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

namespace Platform {

QString QtFilter(const QString& filter)
{
    // "Text|*.txt;*.log||" splits into Text, *.txt;*.log and two empty pieces. The first pair
    // becomes "Text (*.txt *.log)", and the empty description of the second ends the loop.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern pairs; a last piece without a partner is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty())
            break;
        // Qt separates the patterns within one filter by spaces, not semicolons.
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already has a parenthesis is passed on as it stands, so Qt takes the
        // patterns from its text and the paired pattern goes unused.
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

void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, unsigned flags)
{
    if (PrintAnswerer())
        return PrintAnswerer()({&printer, parent, flags});
    QPrintDialog dialog(&printer, parent ? parent->window() : nullptr);
    dialog.setWindowTitle(LoadString(IDS_TITLE));
    SetModality(dialog, parent);
    // Each flag only takes a choice away; without it the option stays as Qt set it.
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
